#pragma once
// A text of an extras screen, built from a string-table label: the record
// keeps what it was built with and shares its sprites. The builder places
// the text at the given screen position less (92, 68), the panel's corner,
// in its parent; the shadowed form carries a black copy 2 pixels down right.

#include "core/base/colour.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/sprite.h"
#include "ui/text_sprite.h"

// In a namespace of its own: the puzzle help's text record is also a global
// sHelpText, and two classes of one name in one program break the
// one-definition rule (the linker may pair one's code with the other's layout).
namespace extras {
struct sHelpText {
  LS50::TSpritePtr mBackground;
  boost::shared_ptr<LS50::TTextSprite> mTextSprite;
  LS50::str mText;
  int mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
  int mSize = 0;
  float mColor[4] = {0, 0, 0, 0};
  int mAlign = 0;
  LS50::TVec2 mPos;

  sHelpText() = default;
  sHelpText(const LS50::str& text, const LS50::TVec2& pos, int left, int top, int right, int bottom, int size, float r,
            float g, float b, float a, int align, bool blend, const LS50::str& font, bool shadow);
};
}  // namespace extras
using extras::sHelpText;

// The string table's text of a label (the label itself without a table).
LS50::str ExtrasString(const LS50::str& label);
