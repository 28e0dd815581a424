#include "core/base/str.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

#include "core/base/str_internal.h"
#include "core/base/thread_id.h"

namespace LS50 {

namespace str_detail {

int CurrentEngineThreadId() { return GetThreadId(); }

}  // namespace str_detail

using str_detail::NextOffset;

namespace {

// True when a lead byte in the three bytes before offset is wide enough to
// reach it: offset is then no character boundary of the forward walk.
bool CoveredByEarlierLead(const char* text, int offset) {
  for (int k = 1; k <= 3 && offset - k >= 0; ++k) {
    if (UTF8LeadWidth(static_cast<unsigned char>(text[offset - k])) > k) return true;
  }
  return false;
}

// Walks forward by count characters from (index, offset), stopping at the NUL.
void WalkForward(const char* text, int count, int& index, int& offset) {
  while (count > 0 && text[offset] != '\0') {
    offset = NextOffset(text, offset);
    ++index;
    --count;
  }
}

}  // namespace

int TStrData::ByteOffset(int index) {
  if (index <= 0) return 0;
  const uint64_t packed = cache.load(std::memory_order_relaxed);
  int cachedIndex = static_cast<int>(static_cast<uint32_t>(packed));
  int cachedOffset = static_cast<int>(packed >> 32);
  int reachedIndex = 0;
  int offset = 0;
  if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(cachedIndex)) {
    reachedIndex = cachedIndex;
    offset = cachedOffset;
    WalkForward(text, index - cachedIndex, reachedIndex, offset);
  } else {
    bool walked = false;
    if (index > cachedIndex / 2) {
      // Step back one character at a time: one byte, then over continuation
      // bytes. Each step is checked against the forward walk (the landing
      // byte's width reaches back exactly, and no lead byte before it reaches
      // over it), so text that is not well-formed falls back to the forward
      // walk from the start instead of naming a wrong boundary.
      walked = true;
      reachedIndex = cachedIndex;
      offset = cachedOffset;
      while (reachedIndex > index) {
        int prev = offset - 1;
        while (prev > 0 && (static_cast<unsigned char>(text[prev]) & 0xC0) == 0x80) --prev;
        if (prev < 0 || NextOffset(text, prev) != offset || CoveredByEarlierLead(text, prev)) {
          walked = false;
          break;
        }
        offset = prev;
        --reachedIndex;
      }
    }
    if (!walked) {
      reachedIndex = 0;
      offset = 0;
      WalkForward(text, index, reachedIndex, offset);
    }
  }
  Remember(reachedIndex, offset);
  return offset;
}

int TStrData::CountChars() {
  int n = charLength.load(std::memory_order_relaxed);
  if (n >= 0) return n;
  int index = 0;
  int offset = 0;
  WalkForward(text, 0x7FFFFFFF, index, offset);
  charLength.store(index, std::memory_order_relaxed);
  if (byteLength.load(std::memory_order_relaxed) < 0) byteLength.store(offset, std::memory_order_relaxed);
  return index;
}

int TStrData::MeasureBytes() {
  int n = byteLength.load(std::memory_order_relaxed);
  if (n >= 0) return n;
  n = static_cast<int>(std::strlen(text));
  byteLength.store(n, std::memory_order_relaxed);
  return n;
}

TStrData* str::NewData(int capacity) {
  if (capacity < 1) capacity = 1;
  // Record and text in one block: one allocation per buffer.
  void* block = std::malloc(sizeof(TStrData) + static_cast<size_t>(capacity));
  if (!block) throw std::bad_alloc();
  TStrData* d = new (block) TStrData;
  d->text = reinterpret_cast<char*>(d + 1);
  d->text[0] = '\0';
  d->refCount.store(1, std::memory_order_relaxed);
  d->charLength.store(-1, std::memory_order_relaxed);
  d->byteLength.store(-1, std::memory_order_relaxed);
  d->capacity = capacity;
  d->cache.store(0, std::memory_order_relaxed);
  d->owner = str_detail::CurrentEngineThreadId();
  return d;
}

void str::Release() {
  TStrData* d = mData;
  mData = nullptr;
  if (d->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    d->~TStrData();
    std::free(d);
  }
}

str::str(const char* text) {
  if (!text) {
    mData = NewData(16);
    mData->charLength.store(0, std::memory_order_relaxed);
    mData->byteLength.store(0, std::memory_order_relaxed);
    return;
  }
  const int bytes = static_cast<int>(std::strlen(text));
  mData = NewData(bytes + 1);
  std::memcpy(mData->text, text, static_cast<size_t>(bytes) + 1);
  mData->byteLength.store(bytes, std::memory_order_relaxed);
  if (bytes == 0) mData->charLength.store(0, std::memory_order_relaxed);
  if (bytes == 1) mData->charLength.store(1, std::memory_order_relaxed);
}

str::str(const char* bytes, int count) {
  // A negative count would copy past the block.
  if (count < 0) count = 0;
  mData = NewData(std::max(count + 1, 16));
  if (count > 0) std::memcpy(mData->text, bytes, static_cast<size_t>(count));
  mData->text[count] = '\0';
  mData->byteLength.store(count, std::memory_order_relaxed);
  if (count == 0) mData->charLength.store(0, std::memory_order_relaxed);
}

str::str(unsigned int codePoint) : mData(nullptr) {
  char bytes[4];
  // Code point 0 is refused: its one byte would make a text whose byte length (1) lies about its NUL-ended text.
  const int n = codePoint == 0 ? 0 : EncodeUTF8(codePoint, bytes);
  if (n == 0) return;
  mData = NewData(n + 1);
  std::memcpy(mData->text, bytes, static_cast<size_t>(n));
  mData->text[n] = '\0';
  mData->byteLength.store(n, std::memory_order_relaxed);
  mData->charLength.store(1, std::memory_order_relaxed);
}

str& str::operator=(const str& other) {
  if (other.mData == mData) return *this;
  if (other.mData) other.mData->refCount.fetch_add(1);
  if (mData) Release();
  mData = other.mData;
  return *this;
}

str& str::operator=(str&& other) noexcept {
  if (this != &other) {
    if (mData) Release();
    mData = other.mData;
    other.mData = nullptr;
  }
  return *this;
}

str& str::operator=(const char* text) { return *this = str(text); }

str& str::Assign(const char* bytes, int count) { return *this = str(bytes, count); }

void str::Realloc(int capacity) {
  capacity = std::max(capacity, 16);
  TStrData* d = NewData(capacity);
  if (mData) {
    const int bytes = std::min(mData->MeasureBytes(), capacity - 1);
    std::memcpy(d->text, mData->text, static_cast<size_t>(bytes));
    d->text[bytes] = '\0';
    d->byteLength.store(bytes, std::memory_order_relaxed);
    d->charLength.store(mData->charLength.load(std::memory_order_relaxed), std::memory_order_relaxed);
    Release();
  } else {
    d->byteLength.store(0, std::memory_order_relaxed);
    d->charLength.store(0, std::memory_order_relaxed);
  }
  mData = d;
}

void str::MakeUnique() {
  if (mData && mData->refCount.load(std::memory_order_acquire) > 1) {
    const int chars = mData->charLength.load(std::memory_order_relaxed);
    *this = str(mData->text);
    if (chars >= 0) mData->charLength.store(chars, std::memory_order_relaxed);
  }
}

void str::Reserve(int byteLength) {
  MakeUnique();
  if (!mData) {
    Realloc(byteLength + 1);
    return;
  }
  if (mData->capacity >= byteLength + 1) return;
  // Growth by half again: exact growth copies the whole text at every append,
  // and a long text built a character at a time stalls the game.
  Realloc(std::max(byteLength + 1, mData->capacity + mData->capacity / 2));
}

void str::MakeReadable() const {
  if (mData && mData->refCount.load(std::memory_order_acquire) > 1 &&
      mData->owner != str_detail::CurrentEngineThreadId()) {
    const_cast<str*>(this)->MakeUnique();
  }
}

int str::Length() const { return mData ? mData->CountChars() : 0; }

int str::ByteLength() const { return mData ? mData->MeasureBytes() : 0; }

bool str::IsAscii() const {
  if (!mData) return true;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(mData->text); *p; ++p) {
    if (*p & 0x80) return false;
  }
  return true;
}

int str::ResolveIndex(int index) const {
  if (index >= 0) return index;
  return std::max(Length() + index, 0);
}

unsigned int str::GetChar(int index) const {
  if (!mData || index >= Length()) return 0;
  index = ResolveIndex(index);
  if (index == 0) return DecodeUTF8(mData->text);
  MakeReadable();
  return DecodeUTF8(mData->text + mData->ByteOffset(index));
}

str str::Substr(int index, int count) const {
  const int length = Length();
  if (length == 0) return str();
  index = ResolveIndex(index);
  if (index >= length) return str();
  if (count == -1 || count > length - index) count = length - index;
  if (count < 1) return str();
  MakeReadable();
  const int begin = mData->ByteOffset(index);
  const int end = index + count == length ? mData->MeasureBytes() : mData->ByteOffset(index + count);
  str result(mData->text + begin, end - begin);
  result.mData->charLength.store(count, std::memory_order_relaxed);
  return result;
}

int str::Compare(const str& other, TFlags flags) const {
  if (mData == other.mData) return 0;
  const char* a = c_str();
  const char* b = other.c_str();
  if (flags.Has(kNoCase)) return strcasecmp(a, b);
  return std::strcmp(a, b);
}

bool operator==(const str& a, const str& b) {
  return a.ByteLength() == b.ByteLength() && a.Compare(b) == 0;
}
bool operator!=(const str& a, const str& b) { return a.Compare(b) != 0; }
bool operator<(const str& a, const str& b) { return a.Compare(b) < 0; }

// Shared start of the conversions: the text at a character index, or null
// when there is nothing to convert.
const char* str_detail::TextAt(const str& s, TStrData* data, int index) {
  if (!data) return nullptr;
  index = s.ResolveIndex(index);
  if (index == 0) return data->text;
  if (index >= s.Length()) return nullptr;
  return data->text + data->ByteOffset(index);
}

int str::ToInt(int index) const {
  if (index != 0) MakeReadable();
  const char* p = str_detail::TextAt(*this, mData, index);
  if (!p) return 0;
  // Saturated, not atoi: atoi on a number past int's range is undefined, and files hand us numbers of any size.
  const long long value = std::strtoll(p, nullptr, 10);
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

unsigned long str::ToULong(int index, int base) const {
  if (index != 0) MakeReadable();
  const char* p = str_detail::TextAt(*this, mData, index);
  return p ? std::strtoul(p, nullptr, base) : 0;
}

float str::ToFloat(int index) const {
  if (index != 0) MakeReadable();
  const char* p = str_detail::TextAt(*this, mData, index);
  return p ? static_cast<float>(std::atof(p)) : 0.0f;
}

str str::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  str result = VPrintf(format, args);
  va_end(args);
  return result;
}

str str::VPrintf(const char* format, va_list args) {
  char buffer[4096];
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  str result;
  if (n < 0) {
    result = str("");
  } else if (n < static_cast<int>(sizeof buffer)) {
    result = str(buffer, n);
    result.mData->charLength.store(-1, std::memory_order_relaxed);
  } else {
    TStrData* d = NewData(n + 1);
    result.mData = d;
    std::vsnprintf(d->text, static_cast<size_t>(n) + 1, format, again);
  }
  va_end(again);
  return result;
}

void Trace(const str& text) {
  std::FILE* out = stderr;
  flockfile(out);
  fwrite_unlocked(text.c_str(), 1, static_cast<size_t>(text.ByteLength()), out);
  fputc_unlocked('\n', out);
  funlockfile(out);
  std::fflush(out);
}

}  // namespace LS50

size_t std::hash<LS50::str>::operator()(const LS50::str& s) const noexcept {
  // FNV-1a over the bytes.
  size_t h = 1469598103934665603ull;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s.c_str()); *p; ++p) {
    h = (h ^ *p) * 1099511628211ull;
  }
  return h;
}
