#pragma once
// Button pictures with their label baked in: the in-game dialogs render
// each state picture once (at set-up and on texture refresh) instead of
// laying text out every frame. Main thread only; not inside a frame.

#include "core/base/colour.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/texture.h"

// A new texture of the background's size: the background with the text
// drawn over it, its layout box at position. Transparent when the renderer
// cannot draw into it now; empty without a background.
LS50::TTexturePtr CreateTextTexture(const LS50::str& text, const LS50::TVec2& position,
                                    const LS50::TTexturePtr& background, int size, const LS50::TColor& color,
                                    int alignment, const LS50::str& font);

// The text alone in a transparent texture of width by height, its layout
// box at the top-left corner; empty for an empty box. Both names are the
// one routine.
LS50::TTexturePtr CreateTextTextureInBox(const LS50::str& text, int width, int height, int size,
                                         const LS50::TColor& color, int alignment, const LS50::str& font);
inline LS50::TTexturePtr CreateTextTextureInRect(const LS50::str& text, int width, int height, int size,
                                                 const LS50::TColor& color, int alignment, const LS50::str& font) {
  return CreateTextTextureInBox(text, width, height, size, color, alignment, font);
}

// The dialogs' label form: outlined, size 20, white, centred, over each of
// the two button pictures (normal; on, pressed and disabled).
class TMyButton;
void SetLabelledButtonPictures(TMyButton* button, const LS50::str& label, float y);
