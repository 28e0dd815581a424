#pragma once
#include <string>

#include "image.h"

namespace imagegen {

// Paints the studio's splash picture over the whole image; part "emblem"
// paints the studio's emblem (a lantern in a gold ring), "plate" the plate
// its name stands on.
void DrawStudioArt(Image& img, const std::string& part = "");

}  // namespace imagegen
