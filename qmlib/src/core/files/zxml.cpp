/*
 * Turns a file's bytes into document text, inflating them when they start with the container mark,
 * and builds such containers. ReadZxmlOrPlain reads the file whole and passes marked bytes to
 * UnpackZxml, which checks both header lengths before it allocates or inflates. PackZxml writes
 * the same twelve-byte header ahead of its zlib stream. The output text is cleared first and
 * filled only on success, so a refusal leaves it empty.
 */
#include "core/files/zxml.h"

#include <zlib.h>

#include <climits>
#include <algorithm>
#include <cstring>

namespace LS50 {

namespace {

// No container the engine makes comes near this; a header that claims more
// is damaged.
const uint32_t kMaxPlainLength = 256u << 20;
const uint64_t kMaxRatio = 1032;

uint32_t GetU32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Low byte first, as GetU32 reads it: 0x0102 is written as 02 01 00 00.
void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

bool UnpackZxml(const std::string& bytes, std::string* text) {
  text->clear();
  if (bytes.size() < 12 || bytes.compare(0, 4, "ZXML") != 0) return false;
  const unsigned char* header = reinterpret_cast<const unsigned char*>(bytes.data());
  const uint32_t packed = GetU32(header + 4);
  const uint32_t plain = GetU32(header + 8);
  // The subtraction cannot wrap, because sizes under 12 were refused above. Bytes left over after
  // the packed stream are tolerated.
  if (plain > kMaxPlainLength || packed > bytes.size() - 12) return false;
  // zlib packs at most about 1032:1; a larger claim would only allocate.
  if (uint64_t(plain) > uint64_t(packed) * kMaxRatio + 64) return false;
  // By now the claim is bounded: 10 packed bytes allow at most 10 * 1032 + 64 = 10384 plain bytes.
  std::string out(plain, '\0');
  uLongf outLength = plain;
  int result = uncompress(reinterpret_cast<Bytef*>(plain ? &out[0] : nullptr), &outLength,
                          header + 12, packed);
  // A damaged stream is refused whole: the part unpacked before the damage
  // could parse as a shorter document and be taken for the whole file.
  if (result != Z_OK) return false;
  out.resize(outLength);
  text->swap(out);
  return true;
}

TZxmlRead ReadZxmlOrPlain(TFile& file, str name, std::string* text) {
  text->clear();
  const int64_t fileSize = file.Size();
  if (fileSize <= 0) return kZxmlPlain;
  // Read takes an int count, so a larger size could not be passed on.
  if (fileSize > INT_MAX - 1) {
    Trace(str::Printf("XML: %s holds %lld bytes, more than any document read here; it is not read", name.c_str(),
                      static_cast<long long>(fileSize)));
    return kZxmlDamaged;
  }
  const int size = static_cast<int>(fileSize);
  std::string bytes(static_cast<size_t>(size), '\0');
  file.Seek(0, kSeekStart);
  const int got = file.Read(&bytes[0], size);
  if (got < size) {
    Trace(str::Printf("XML: %s could not be read whole; it is not read", name.c_str()));
    return kZxmlDamaged;
  }
  // A file under four bytes is plain text, while one that has the mark but not a full header goes
  // on to be refused as damaged.
  if (bytes.size() < 4 || bytes.compare(0, 4, "ZXML") != 0) {
    text->swap(bytes);
    return kZxmlPlain;
  }
  if (!UnpackZxml(bytes, text)) {
    Trace(str::Printf("ZXML: %s is truncated or damaged; it is not read", name.c_str()));
    return kZxmlDamaged;
  }
  return kZxmlUnpacked;
}

std::string PackZxml(const std::string& text) {
  uLongf bound = compressBound(text.size());
  std::string packed(bound, '\0');
  compress2(reinterpret_cast<Bytef*>(&packed[0]), &bound, reinterpret_cast<const Bytef*>(text.data()),
            text.size(), Z_BEST_COMPRESSION);
  // bound held the worst-case size going in and holds the real stream length now.
  packed.resize(bound);
  std::string out = "ZXML";
  PutU32(out, static_cast<uint32_t>(packed.size()));
  PutU32(out, static_cast<uint32_t>(text.size()));
  return out + packed;
}

}  // namespace LS50
