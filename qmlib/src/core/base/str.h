#pragma once

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/base/utf8.h"

namespace LS50 {

// The shared, reference-counted text block behind a str handle.
//
// Threading: handles on one buffer may live in different threads. The text of
// a buffer whose count is above 1 never changes; lengths and the position
// cache are only ever filled in, and they are atomics so that two threads
// computing the same value never race. Only the owner thread uses the cache of
// a shared buffer; other threads take a private copy first.
struct TStrData {
  char* text;                        // NUL-terminated UTF-8, in the same block
  std::atomic<int32_t> refCount;     // starts at 1
  std::atomic<int32_t> charLength;   // -1 until counted
  std::atomic<int32_t> byteLength;   // -1 until measured
  int32_t capacity;                  // size of the text block, NUL included
  std::atomic<uint64_t> cache;       // (byte offset << 32) | character index
  int32_t owner;                     // engine thread id of the creator

  // Byte offset of a character index (0 <= index <= length), through the
  // position cache.
  int ByteOffset(int index);
  int CountChars();
  int MeasureBytes();
  void ResetCache() { cache.store(0, std::memory_order_relaxed); }
  // Records a character boundary found by other means.
  void Remember(int index, int offset) {
    cache.store((static_cast<uint64_t>(static_cast<uint32_t>(offset)) << 32) | static_cast<uint32_t>(index),
                std::memory_order_relaxed);
  }
};

// The engine's string: one pointer to a shared UTF-8 buffer; the null pointer
// is the empty string. Copies share the buffer (one pointer copy and one
// atomic increment); a shared buffer is copied before it changes. Indexes are
// character indexes; a negative index counts from the end.
//
// A handle is not to be used by two threads at once; handles on one buffer
// may be used in different threads.
class str {
 public:
  static constexpr int kDefaultStart = -100000000;
  enum {
    kNoCase = 1,
    kAll = 2,
    kReverse = 4,
    kEndOfMatch = 8,
    kAnchored = 16,
  };
  // Option word of searches and Replace: the OR of the flags given.
  struct TFlags {
    TFlags(int a = 0, int b = 0, int c = 0, int d = 0, int e = 0) : bits(a | b | c | d | e) {}
    bool Has(int flag) const { return (bits & flag) != 0; }
    int bits;
  };

  str() : mData(nullptr) {}
  str(const char* text);
  str(const char* bytes, int count);
  explicit str(unsigned int codePoint);
  str(const str& other) : mData(other.mData) {
    if (mData) mData->refCount.fetch_add(1);
  }
  str(str&& other) noexcept : mData(other.mData) { other.mData = nullptr; }
  ~str() {
    if (mData) Release();
  }

  str& operator=(const str& other);
  str& operator=(str&& other) noexcept;
  str& operator=(const char* text);
  str& Assign(const char* bytes, int count);

  // Replaces the buffer by a private one of at least this capacity (min 16),
  // owned by the calling thread.
  void Realloc(int capacity);

  const char* c_str() const { return mData ? mData->text : ""; }
  int Length() const;
  int ByteLength() const;
  bool IsAscii() const;
  unsigned int GetChar(int index) const;
  str Substr(int index, int count = -1) const;

  // A negative index counts from the end; below 0 gives 0.
  int ResolveIndex(int index) const;
  int StartIndex(int start, TFlags flags = TFlags()) const;
  int FindChar(unsigned int codePoint, TFlags flags = TFlags(), int start = kDefaultStart) const;
  int Find(str needle, TFlags flags = TFlags(), int start = kDefaultStart) const;
  int FindFirstOf(str set, int start = kDefaultStart) const;

  int Compare(const str& other, TFlags flags = TFlags()) const;

  str& operator+=(const str& other);
  str& Append(const char* bytes, int count);
  str& AppendChar(unsigned int codePoint);
  str& Insert(int index, const str& other);
  str& Erase(int index, int count = -1);
  str& Replace(str needle, str replacement, TFlags flags = TFlags(), int start = kDefaultStart);
  str& ToLower();

  // The number the text starts with; past int's range, its nearest end.
  int ToInt(int index = 0) const;
  unsigned long ToULong(int index = 0, int base = 10) const;
  float ToFloat(int index = 0) const;

  static str Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static str VPrintf(const char* format, va_list args);

  // Identity of the buffer, for tests and diagnostics.
  const void* DataId() const { return mData; }

 private:
  explicit str(TStrData* data) : mData(data) {}
  static TStrData* NewData(int capacity);
  void Release();
  // Copy on write: gives this handle a private buffer when it is shared.
  void MakeUnique();
  // Makes room for a text of byteLength bytes (NUL excluded).
  void Reserve(int byteLength);
  // Before using the position cache: a thread that does not own a shared
  // buffer takes a private copy.
  void MakeReadable() const;

  friend str operator+(const str& a, const str& b);

  mutable TStrData* mData;
};

bool operator==(const str& a, const str& b);
bool operator!=(const str& a, const str& b);
bool operator<(const str& a, const str& b);
str operator+(const str& a, const str& b);
str operator+(const str& a, unsigned int codePoint);

// Writes the text and a line end to the standard error stream as one line.
void Trace(const str& text);

}  // namespace LS50

namespace std {
template <>
struct hash<LS50::str> {
  size_t operator()(const LS50::str& s) const noexcept;
};
}  // namespace std
