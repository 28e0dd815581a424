/*
 * Edits strings in place by appending, inserting, erasing, replacing and lower-casing, and joins
 * two strings into a new one. An edit first obtains a private buffer through Reserve or
 * MakeUnique, then moves bytes, then brings the stored byte length, character count and position
 * cache back in line with the text. Character indexes become byte offsets only after that first
 * step, since it may put another buffer in mData. A character count that is not known stays -1 and
 * is left for Length to work out later.
 */
#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/base/str.h"
#include "core/base/str_internal.h"

namespace LS50 {

namespace {

void AddToKnownLength(std::atomic<int32_t>& length, int delta) {
  const int n = length.load(std::memory_order_relaxed);
  // An uncounted length has to stay -1: adding 3 to it would give 2, which reads as a real count.
  if (n >= 0) length.store(n + delta, std::memory_order_relaxed);
}

// An edit at a character index below the cached one invalidates the cache.
void ResetCacheIfBelow(TStrData* d, int index) {
  // The low half of the cache is the character index. An equal index survives, because the bytes
  // before the edit do not move: with 5 cached, an edit at 5 keeps the entry and one at 3 drops
  // it.
  const uint32_t cachedIndex = static_cast<uint32_t>(d->cache.load(std::memory_order_relaxed));
  if (static_cast<uint32_t>(index) < cachedIndex) d->ResetCache();
}

}  // namespace

str& str::operator+=(const str& other) {
  if (!other.mData) return *this;
  // keep raises the count to at least 2, so MakeUnique really copies. The second call then sees
  // two different buffers, and the source text outlives a reallocation in Reserve.
  if (other.mData == mData) {
    const str keep(other);  // holds the old text while this handle copies
    MakeUnique();
    return *this += keep;
  }
  const int otherBytes = other.ByteLength();
  const int otherChars = other.mData->charLength.load(std::memory_order_relaxed);
  // Read before Reserve, which may replace the buffer; a null handle counts as 0 bytes and 0
  // characters.
  const int bytes = ByteLength();
  const int chars = mData ? mData->charLength.load(std::memory_order_relaxed) : 0;
  Reserve(bytes + otherBytes);
  std::memcpy(mData->text + bytes, other.mData->text, static_cast<size_t>(otherBytes) + 1);
  mData->byteLength.store(bytes + otherBytes, std::memory_order_relaxed);
  // The counts can be added only when both are known; otherwise the sum is marked uncounted
  // instead of forcing a scan here.
  mData->charLength.store(chars >= 0 && otherChars >= 0 ? chars + otherChars : -1, std::memory_order_relaxed);
  return *this;
}

str& str::Append(const char* bytes, int count) {
  if (!bytes || count <= 0) return *this;
  if (mData && bytes >= mData->text && bytes < mData->text + mData->capacity) {
    // A range of this string's own text would not survive a reallocation.
    return *this += str(bytes, count);
  }
  const int length = ByteLength();
  Reserve(length + count);
  std::memcpy(mData->text + length, bytes, static_cast<size_t>(count));
  mData->text[length + count] = '\0';
  mData->byteLength.store(length + count, std::memory_order_relaxed);
  // Only the number of bytes is known here, not how many characters they form.
  mData->charLength.store(-1, std::memory_order_relaxed);
  return *this;
}

str& str::AppendChar(unsigned int codePoint) {
  char bytes[4];
  // Code point 0 is dropped, since a NUL byte would end the text early.
  const int n = codePoint == 0 ? 0 : EncodeUTF8(codePoint, bytes);
  if (n == 0) return *this;
  const int length = ByteLength();
  const int chars = mData ? mData->charLength.load(std::memory_order_relaxed) : 0;
  Reserve(length + 4);
  std::memcpy(mData->text + length, bytes, static_cast<size_t>(n));
  mData->text[length + n] = '\0';
  mData->byteLength.store(length + n, std::memory_order_relaxed);
  mData->charLength.store(chars >= 0 ? chars + 1 : -1, std::memory_order_relaxed);
  return *this;
}

str& str::Insert(int index, const str& other) {
  if (other.ByteLength() == 0) return *this;
  index = ResolveIndex(index);
  if (index == 0) return *this = other + *this;
  if (!mData || index >= Length()) return *this += other;
  // With a second handle on the same buffer, the inserted text stays unchanged while this string's
  // bytes are shifted.
  const str keep(other);  // other may be this very string
  const int otherBytes = keep.ByteLength();
  const int otherChars = keep.Length();
  const int bytes = ByteLength();
  Reserve(bytes + otherBytes);
  const int offset = mData->ByteOffset(index);
  char* text = mData->text;
  // The ranges may overlap, hence memmove; the extra byte carries the NUL. Inserting "XY" at 2 in
  // "abcd" moves "cd" and the NUL from offset 2 to 4, then fills offsets 2 and 3.
  std::memmove(text + offset + otherBytes, text + offset, static_cast<size_t>(bytes - offset) + 1);
  std::memcpy(text + offset, keep.c_str(), static_cast<size_t>(otherBytes));
  mData->byteLength.store(bytes + otherBytes, std::memory_order_relaxed);
  AddToKnownLength(mData->charLength, otherChars);
  ResetCacheIfBelow(mData, index);
  return *this;
}

str& str::Erase(int index, int count) {
  const int length = Length();
  if (length == 0) return *this;
  index = ResolveIndex(index);
  if (index >= length) return *this;
  MakeUnique();
  const int offset = mData->ByteOffset(index);
  // Comparing with length - index avoids the overflow that index + count could have with a huge
  // count. A negative count erases to the end, which only needs a new NUL.
  if (count < 0 || count >= length - index) {
    mData->text[offset] = '\0';
    mData->charLength.store(index, std::memory_order_relaxed);
    mData->byteLength.store(offset, std::memory_order_relaxed);
  } else {
    const int end = mData->ByteOffset(index + count);
    const int bytes = ByteLength();
    // Erase(1, 2) on "abcdef" gives offset 1 and end 3, and moves four bytes, "def" with its NUL,
    // down to offset 1: "adef".
    std::memmove(mData->text + offset, mData->text + end, static_cast<size_t>(bytes - end) + 1);
    mData->charLength.store(length - count, std::memory_order_relaxed);
    mData->byteLength.store(bytes - (end - offset), std::memory_order_relaxed);
  }
  ResetCacheIfBelow(mData, index);
  return *this;
}

// Taking needle and replacement by value keeps their buffers alive even when the caller passes
// this very string: MakeUnique then detaches the text being edited from them.
str& str::Replace(str needle, str replacement, TFlags flags, int start) {
  if (Length() == 0) return *this;
  const int needleBytes = needle.ByteLength();
  const int needleChars = needle.Length();
  const int replBytes = replacement.ByteLength();
  const int replChars = replacement.Length();
  const bool reverse = flags.Has(kReverse);
  // The search must report where a match starts: with kEndOfMatch the replacement would land after the match.
  const TFlags searchFlags(flags.bits & ~kEndOfMatch);
  int from = start;
  while (true) {
    const int index = Find(needle, searchFlags, from);
    if (index < 0) break;
    const int diff = replBytes - needleBytes;
    const int bytes = ByteLength();
    MakeUnique();
    // Only a longer replacement needs room; a shorter or equal one fits in the private buffer.
    if (diff > 0) Reserve(bytes + diff);
    const int offset = mData->ByteOffset(index);
    char* text = mData->text;
    std::memmove(text + offset + replBytes, text + offset + needleBytes,
                 static_cast<size_t>(bytes - offset - needleBytes) + 1);
    std::memcpy(text + offset, replacement.c_str(), static_cast<size_t>(replBytes));
    ResetCacheIfBelow(mData, index);
    AddToKnownLength(mData->charLength, replChars - needleChars);
    mData->byteLength.store(bytes + diff, std::memory_order_relaxed);
    if (!flags.Has(kAll)) break;
    if (reverse) {
      // A match at 0 ends a backward pass; -1 would mean the last character.
      if (index == 0) break;
      from = index - 1;
    } else {
      // An empty needle with an empty replacement would match here forever.
      if (needleChars == 0 && replChars == 0) break;
      // The search resumes after the inserted text, so a replacement that contains the needle is
      // not matched again. Doubling "-" in "a-b-c" matches at 1, continues at 3 and finds the next
      // one at 4.
      from = index + replChars;
    }
  }
  return *this;
}

str& str::ToLower() {
  if (ByteLength() == 0) return *this;
  MakeUnique();
  // Only ASCII bytes change, one byte for one byte, so multi-byte characters stay intact and the
  // lengths and the cache remain valid.
  for (unsigned char* p = reinterpret_cast<unsigned char*>(mData->text); *p; ++p) {
    if (*p < 0x80) *p = static_cast<unsigned char>(std::tolower(*p));
  }
  return *this;
}

str operator+(const str& a, const str& b) {
  const int aBytes = a.ByteLength();
  const int bBytes = b.ByteLength();
  // Two empty texts need no new buffer; a handle that already has one is preferred over a null
  // one.
  if (aBytes + bBytes == 0) return a.mData ? a : b;
  str result(str::NewData(aBytes + bBytes + 1));
  std::memcpy(result.mData->text, a.c_str(), static_cast<size_t>(aBytes));
  // The extra byte is b's NUL, which c_str() supplies even for a null handle.
  std::memcpy(result.mData->text + aBytes, b.c_str(), static_cast<size_t>(bBytes) + 1);
  result.mData->byteLength.store(aBytes + bBytes, std::memory_order_relaxed);
  const int aChars = a.mData ? a.mData->charLength.load(std::memory_order_relaxed) : 0;
  const int bChars = b.mData ? b.mData->charLength.load(std::memory_order_relaxed) : 0;
  if (aChars >= 0 && bChars >= 0) result.mData->charLength.store(aChars + bChars, std::memory_order_relaxed);
  return result;
}

str operator+(const str& a, unsigned int codePoint) {
  // result starts out sharing a's buffer; AppendChar works through Reserve before writing, so a
  // keeps its text.
  str result(a);
  result.AppendChar(codePoint);
  return result;
}

}  // namespace LS50
