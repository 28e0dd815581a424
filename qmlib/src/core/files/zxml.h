#pragma once

#include <string>

#include "core/files/file.h"

namespace LS50 {

// The ZXML container: "ZXML", packed length, plain length (both unsigned
// 32-bit little-endian), then one zlib stream. Any XML or string file may
// come in it; anything else is plain text.

enum TZxmlRead {
  kZxmlPlain,     // the file's bytes as they are
  kZxmlUnpacked,  // a container, unpacked
  kZxmlDamaged,   // a container whose header, data or stream is bad
};

// Reads the rest of an opened file from its start and unpacks a container.
// A damaged container leaves text empty and writes one log line naming the
// file (else a damaged file would fail without a word).
TZxmlRead ReadZxmlOrPlain(TFile& file, str name, std::string* text);

// Unpacks container bytes held in memory; false when they are damaged.
bool UnpackZxml(const std::string& bytes, std::string* text);

// The container of a text, at zlib's best compression.
std::string PackZxml(const std::string& text);

}  // namespace LS50
