#pragma once
#include "image.h"

namespace imagegen {

// Paints the studio's splash picture over the whole image.
void DrawStudioArt(Image& img);

}  // namespace imagegen
