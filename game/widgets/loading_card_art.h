#pragma once
// Pictures and captions shared by the loading screens: a picture the assets
// do not have is drawn as text from the string table, in the cards' colours.

#include "core/base/str.h"
#include "render/sprite.h"

// True when the picture exists as png, jpg or jp2.
bool HasPicture(const char* name);
// The string table's text of the label (the label itself without a table).
LS50::str StringText(const char* label);
// Text in the cards' colours; a centred one is placed by its middle.
LS50::TSpritePtr CaptionSprite(const LS50::str& text, int size, int layer, int width = 400, int height = 48,
                               bool centred = false);
