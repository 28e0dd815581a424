/*
 * Makes the concrete button behind a TMyButton pointer, so that callers need not include the
 * puzzle buttons.
 */
#include "extras/extras_button.h"

#include "gui/puzzle_buttons.h"

TMyButton* NewExtrasButton(int x, int y, const LS50::str& normal, const LS50::str& hover, const LS50::str& caption,
                           const LS50::str& colour, const LS50::TVec2& offset) {
  return new TPuzzle_Button(x, y, normal, hover, caption, colour, offset);
}
