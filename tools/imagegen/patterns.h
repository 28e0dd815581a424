#pragma once
#include <map>
#include <string>

#include "image.h"

namespace imagegen {

using Options = std::map<std::string, std::string>;

// Parses "RRGGBB" or "RRGGBBAA" (hex); falls back to opaque magenta on bad text.
Rgba ParseColour(const std::string& text);

// Draws the named pattern ("solid", "gradient", "button", "checker", "sheet",
// "disc", "ramp", "panel", "ball", "arrow", "check", "art") into a new image; false for an unknown pattern.
bool DrawPattern(const std::string& pattern, const Options& opts, Image& img);

}  // namespace imagegen
