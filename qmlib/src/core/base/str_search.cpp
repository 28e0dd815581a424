/*
 * Searches UTF-8 text for one code point, a string or any code point of a set, and answers a
 * character index or -1. The start argument goes through StartIndex first, then Find picks a
 * route: memmem for an exact forward search, a first-byte scan with MatchesNoCase for a case-blind
 * one, and a position-by-position loop for reverse, anchored or empty-needle searches. The two
 * forward routes look for bytes and count characters only afterwards, so offset and pos must move
 * as a pair and name the same character.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/str.h"
#include "core/base/str_internal.h"

namespace LS50 {

using str_detail::NextOffset;

namespace {

// Code points above 127 come back unchanged, so they must match exactly even in a case-blind
// search.
unsigned int FoldIfAscii(unsigned int cp) { return cp <= 127 ? ToLowerChar(cp) : cp; }

// The needle of a case-blind search, lower-cased as the string's ToLower
// does; short needles stay on the stack, searches run in loops.
class TFoldedNeedle {
 public:
  // Without folding, the object only borrows the needle's own text, so the needle must outlive it.
  TFoldedNeedle(const str& needle, bool fold) {
    const int bytes = needle.ByteLength();
    if (!fold) {
      mText = needle.c_str();
    } else if (bytes < static_cast<int>(sizeof mShort)) {
      const char* from = needle.c_str();
      // The bound includes the terminating NUL; a needle of 127 bytes just fills the buffer.
      for (int i = 0; i <= bytes; ++i) {
        const unsigned char c = static_cast<unsigned char>(from[i]);
        mShort[i] = static_cast<char>(LowerAscii(c));
      }
      mText = mShort;
    } else {
      mLong = needle;
      mLong.ToLower();
      mText = mLong.c_str();
    }
  }
  const char* c_str() const { return mText; }

 private:
  char mShort[128];
  str mLong;
  // May point into this object's own mShort or mLong, so a member-wise copy would point back into
  // the source object.
  const char* mText;
};

// Finds the next byte equal to a lower-case first byte or, for a letter, to
// its capital; memchr scans either far faster than a byte loop.
class TFirstByteScan {
 public:
  TFirstByteScan(const char* end, unsigned char first)
      : mEnd(end), mLower(first), mUpper(UpperAscii(first)) {}
  // Successive calls must not pass a smaller from, because earlier hits are kept. For "xxAxa" and
  // first byte 'a', the first call finds 'a' at 4 and 'A' at 2 and answers 2; a call from 3 keeps
  // the 4, finds no further 'A' and answers 4.
  const char* Next(const char* from) {
    Advance(from, mLower, mNextLower, mLowerDone);
    if (mUpper == mLower) return mNextLower;
    Advance(from, mUpper, mNextUpper, mUpperDone);
    if (!mNextLower) return mNextUpper;
    if (!mNextUpper) return mNextLower;
    return mNextLower < mNextUpper ? mNextLower : mNextUpper;
  }

 private:
  void Advance(const char* from, unsigned char byte, const char*& next, bool& done) {
    // A hit still ahead stays valid, and a byte once found missing is not looked for again, so
    // neither byte has the same stretch scanned twice.
    if (done || (next && next >= from)) return;
    next = from < mEnd ? static_cast<const char*>(std::memchr(from, byte, static_cast<size_t>(mEnd - from))) : nullptr;
    done = next == nullptr;
  }
  const char* mEnd;
  unsigned char mLower, mUpper;
  const char* mNextLower = nullptr;
  const char* mNextUpper = nullptr;
  bool mLowerDone = false, mUpperDone = false;
};

// Case-blind match of a lower-cased needle against the text at an offset,
// character by character.
bool MatchesNoCase(const char* text, const char* needle) {
  int t = 0;
  int n = 0;
  while (needle[n] != '\0') {
    const unsigned char a = static_cast<unsigned char>(text[t]);
    const unsigned char b = static_cast<unsigned char>(needle[n]);
    // The text ended before the needle did; this also keeps the comparison from reading past the
    // terminator.
    if (a == '\0') return false;
    if (a < 0x80 && b < 0x80) {
      // Both plain ASCII: one byte each, nothing to decode.
      if (LowerAscii(a) != b) return false;
      ++t, ++n;
      continue;
    }
    // Only the text side is folded, as the needle arrives already lower-cased.
    if (FoldIfAscii(DecodeUTF8(text + t)) != DecodeUTF8(needle + n)) return false;
    t = NextOffset(text, t);
    n = NextOffset(needle, n);
  }
  return true;
}

}  // namespace

// The result can equal Length(), and is -1 for a reverse default start on empty text; callers deal
// with both.
int str::StartIndex(int start, TFlags flags) const {
  if (start == kDefaultStart) return flags.Has(kReverse) ? Length() - 1 : 0;
  return std::min(ResolveIndex(start), Length());
}

int str::FindChar(unsigned int codePoint, TFlags flags, int start) const {
  const int length = Length();
  if (length == 0) return -1;
  const bool reverse = flags.Has(kReverse);
  int pos = StartIndex(start, flags);
  if (pos >= length) {
    if (!reverse) return -1;
    // A reverse search from beyond the end begins at the last character: with length 5, a start of
    // 9 becomes 5 and then 4.
    pos = length - 1;
  }
  const bool noCase = flags.Has(kNoCase);
  if (noCase && codePoint <= 127) codePoint = ToLowerChar(codePoint);
  const int step = reverse ? -1 : 1;
  for (; pos >= 0 && pos < length; pos += step) {
    unsigned int c = GetChar(pos);
    // Comes before the comparison, so a search for code point 0 answers -1.
    if (c == 0) break;
    if (noCase) c = FoldIfAscii(c);
    if (c == codePoint) return flags.Has(kEndOfMatch) ? pos + 1 : pos;
    if (flags.Has(kAnchored)) break;
  }
  return -1;
}

int str::Find(str needle, TFlags flags, int start) const {
  const int length = Length();
  if (length == 0) return -1;
  const bool reverse = flags.Has(kReverse);
  int pos = StartIndex(start, flags);
  if (pos >= length) {
    if (!reverse) return -1;
    pos = length - 1;
  }
  const bool noCase = flags.Has(kNoCase);
  const TFoldedNeedle folded(needle, noCase);
  const int needleChars = needle.Length();
  const int needleBytes = needle.ByteLength();
  const char* n = folded.c_str();
  MakeReadable();
  const char* text = mData->text;
  // The last index at which the needle still fits: 3 for 2 characters in a text of 5, negative
  // when the needle is longer than the text.
  const int last = length - needleChars;
  if (!reverse && pos > last) return -1;
  int offset = mData->ByteOffset(pos);
  if (!reverse && !noCase && !flags.Has(kAnchored) && needleBytes > 0) {
    // Forward byte search, then the character count up to the hit.
    const int bytes = mData->MeasureBytes();
    while (true) {
      const void* hit = memmem(text + offset, static_cast<size_t>(bytes - offset), n, static_cast<size_t>(needleBytes));
      if (!hit) return -1;
      const int target = static_cast<int>(static_cast<const char*>(hit) - text);
      // After a hit inside a character, the walk leaves offset on the next boundary, beyond the
      // hit, so the next memmem makes progress.
      str_detail::WalkToOffset(text, target, offset, pos);
      if (pos > last) return -1;
      // A hit inside a character (text that is not well-formed) is no match.
      if (offset == target) {
        mData->Remember(pos, offset);
        return flags.Has(kEndOfMatch) ? pos + needleChars : pos;
      }
    }
  }
  if (!reverse && noCase && !flags.Has(kAnchored) && needleBytes > 0) {
    // Forward byte scan for the needle's first byte in either case; the
    // characters are counted only up to a hit.
    const int bytes = mData->MeasureBytes();
    TFirstByteScan scan(text + bytes, static_cast<unsigned char>(n[0]));
    // Candidates are compared before any characters are counted, so false ones cost no walk. For
    // "ab" in "xAcaB", the hit at 1 fails on 'c', the hit at 3 matches, and only then does pos
    // move from 0 to 3.
    for (const char* hit = scan.Next(text + offset); hit; hit = scan.Next(hit + 1)) {
      const int at = static_cast<int>(hit - text);
      if (!MatchesNoCase(hit, n)) continue;
      str_detail::WalkToOffset(text, at, offset, pos);
      if (offset != at) continue;  // inside a character (text that is not well-formed)
      if (pos > last) return -1;
      mData->Remember(pos, offset);
      return flags.Has(kEndOfMatch) ? pos + needleChars : pos;
    }
    return -1;
  }
  const unsigned char first = static_cast<unsigned char>(n[0]);
  while (true) {
    bool match;
    if (noCase) {
      const unsigned char b = static_cast<unsigned char>(text[offset]);
      // The first-byte test spares most calls to MatchesNoCase; first is 0 for an empty needle,
      // which must get through and match at once.
      match = (first == 0 || LowerAscii(b) == first) && MatchesNoCase(text + offset, n);
    } else {
      // Near the end of the text, strncmp stops at the NUL, so a reverse search can begin where
      // the needle no longer fits.
      match = std::strncmp(text + offset, n, static_cast<size_t>(needleBytes)) == 0;
    }
    if (match) return flags.Has(kEndOfMatch) ? pos + needleChars : pos;
    if (flags.Has(kAnchored)) return -1;
    if (reverse) {
      if (--pos < 0) return -1;
      // NextOffset only goes forward, so the offset of the previous character is looked up from
      // its index.
      offset = mData->ByteOffset(pos);
    } else {
      if (++pos > last) return -1;
      offset = NextOffset(text, offset);
    }
  }
}

int str::FindFirstOf(str set, int start) const {
  const int length = Length();
  if (length == 0 || set.Length() == 0) return -1;
  int pos = StartIndex(start);
  if (pos >= length) return -1;
  std::vector<unsigned int> codes;
  const char* s = set.c_str();
  for (int o = 0; s[o] != '\0'; o = NextOffset(s, o)) codes.push_back(DecodeUTF8(s + o));
  // binary_search below needs sorted codes; duplicates in the set do no harm.
  std::sort(codes.begin(), codes.end());
  MakeReadable();
  const char* text = mData->text;
  // pos counts characters while offset counts bytes, and both advance once per character, so the
  // answer needs no conversion.
  for (int offset = mData->ByteOffset(pos); text[offset] != '\0'; offset = NextOffset(text, offset), ++pos) {
    if (std::binary_search(codes.begin(), codes.end(), DecodeUTF8(text + offset))) return pos;
  }
  return -1;
}

}  // namespace LS50
