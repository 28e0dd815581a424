#pragma once

// Helpers shared by the string's source files; not part of its interface.

#include "core/str.h"

namespace LS50 {
namespace str_detail {

// Engine thread id of the calling thread, for buffer ownership.
int CurrentEngineThreadId();
// Byte offset of the character after the one that starts at offset; stops at
// the NUL.
int NextOffset(const char* text, int offset);
// The text at a character index for the numeric conversions, or null.
const char* TextAt(const str& s, TStrData* data, int index);

}  // namespace str_detail
}  // namespace LS50
