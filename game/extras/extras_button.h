#pragma once
// The push button of the extras screens: a picture for its normal look, one
// for the pointer over it, and a caption from the string table ("empty_text"
// for none). Disabled, it draws nothing and answers no test.

#include "widgets/my_button.h"
#include "core/base/vec.h"

TMyButton* NewExtrasButton(int x, int y, const LS50::str& normal, const LS50::str& hover, const LS50::str& caption,
                           const LS50::str& colour, const LS50::TVec2& offset);
