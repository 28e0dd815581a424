#pragma once
// String-table text of a label for the in-game GUI; a label the table does
// not hold shows as "#_" followed by the label.

#include "core/base/str.h"

LS50::str GuiText(const LS50::str& label);
