#pragma once

#include <string>

#include "core/base/str.h"

namespace LS50 {

// Helpers for the player's saved files (preferences, hiscores, metrics
// times): damaged files are kept for the player, new contents replace old
// ones whole or not at all. Main thread only.

// Renames a damaged file to "<path>.damaged" (".damaged2", ... when that is
// taken) so that a fresh one can start without losing the old data. Answers
// the new path, or "" when the file could not be moved.
str SetAsideDamagedFile(const str& nativePath);

// Writes the bytes to a temporary file beside the destination, flushes it
// and renames it over the destination, so a failed write leaves the old
// file as it was. The name is virtual ("user:hiscore.dat"). False when any
// step fails, with errno telling why.
bool WriteFileReplacing(const str& virtualName, const void* data, int size);
bool WriteNativeFileReplacing(const str& nativePath, const void* data, int size);

}  // namespace LS50
