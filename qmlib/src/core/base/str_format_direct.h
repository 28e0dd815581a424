#pragma once

// The common printf conversions written without printf, for the formatter's
// speed. Each takes a specifier made by TFormatInfo::BuildSpec, appends
// exactly what printf would, and answers false, appending nothing, for the
// cases it leaves to printf.

#include "core/base/str_format.h"

namespace LS50 {
namespace qmStrFormat {
namespace direct {

// d i u o x X of a value given as sign and magnitude.
bool AppendInteger(TFormatInfo& info, const char* spec, bool negative, unsigned long long magnitude);
// e E f g G of a double.
bool AppendFloat(TFormatInfo& info, const char* spec, double value);
// s of a text of byteLength bytes.
bool AppendText(TFormatInfo& info, const char* spec, const char* text, int byteLength);

}  // namespace direct
}  // namespace qmStrFormat
}  // namespace LS50
