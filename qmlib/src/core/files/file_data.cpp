/*
 * Implements the storage behind an open file in three ways: a stdio stream, a read-only block of
 * memory at a given address, and a growable buffer. Each Open drops the previous state before it
 * looks at its arguments. The two memory kinds share SeekTarget, which keeps the position between
 * 0 and the size; their reads rely on that when they work out how much is left.
 */
#include "core/files/file_data.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace LS50 {

// ---- TDiskFileData ----

TDiskFileData::~TDiskFileData() { Close(); }

bool TDiskFileData::Open(str name, int mode) {
  Close();
  if (name.ByteLength() == 0) return false;
  // Indexed by mode, so the order must match the values of the file mode constants.
  static const char* const kModes[] = {"rb", "wb", "ab", "r+b"};
  if (mode < 0 || mode > 3) return false;  // mends a read past the mode table
  mStream = std::fopen(name.c_str(), kModes[mode]);
  mLastByte = -1;
  return mStream != nullptr;
}

void TDiskFileData::Close() {
  if (mStream) std::fclose(mStream);
  mStream = nullptr;
  mLastByte = -1;
}

// Pushes back the last byte that Read delivered. Only one is remembered, so a second call without
// a read between does nothing.
void TDiskFileData::Unget() {
  if (!mStream || mLastByte < 0) return;
  std::ungetc(mLastByte, mStream);
  mLastByte = -1;
}

void TDiskFileData::Seek(int64_t offset, int mode) {
  if (!mStream) return;
  // Indexed by the seek mode: current position, start, end.
  static const int kWhence[] = {SEEK_CUR, SEEK_SET, SEEK_END};
  if (mode < 0 || mode > 2) return;  // mends a read past the origin table
  fseeko(mStream, static_cast<off_t>(offset), kWhence[mode]);
}

// Measures by going to the end and back, so the position is kept. The seeks clear the stream's end
// mark, so Eof is false afterwards until another read runs short.
int64_t TDiskFileData::Size() {
  if (!mStream) return 0;
  const off_t here = ftello(mStream);
  fseeko(mStream, 0, SEEK_END);
  const off_t size = ftello(mStream);
  fseeko(mStream, here, SEEK_SET);
  return size < 0 ? 0 : static_cast<int64_t>(size);
}

int64_t TDiskFileData::Tell() { return mStream ? static_cast<int64_t>(ftello(mStream)) : 0; }

int TDiskFileData::Read(void* buffer, int n) {
  if (!mStream || n <= 0) return 0;
  size_t got = std::fread(buffer, 1, static_cast<size_t>(n), mStream);
  // Kept for Unget; a read that delivers nothing leaves the earlier byte in place.
  if (got > 0) mLastByte = static_cast<unsigned char*>(buffer)[got - 1];
  return static_cast<int>(got);
}

int TDiskFileData::Write(const void* data, int n) {
  if (!mStream || n <= 0) return 0;
  return static_cast<int>(std::fwrite(data, 1, static_cast<size_t>(n), mStream));
}

// Turns true only after a read has asked for more than there was: reading exactly 4 bytes of a
// 4-byte file leaves it false, and the next read sets it.
bool TDiskFileData::Eof() { return !mStream || std::feof(mStream) != 0; }

// ---- TMemoryFile ----

bool TMemoryFile::Open(str name, int mode) {
  // The name carries the block as decimal text: "&4096,20" means 20 bytes at address 4096. The
  // bytes are not copied, so they must outlive the handle.
  Close();
  if (mode >= 1) return false;
  const char* text = name.c_str();
  if (*text == '&') ++text;
  const char* comma = std::strchr(text, ',');
  if (!comma) return false;
  unsigned long address = std::strtoul(text, nullptr, 10);
  if (address == 0) return false;
  mData = reinterpret_cast<const unsigned char*>(address);
  mSize = static_cast<uint32_t>(std::strtoul(comma + 1, nullptr, 10));
  mPosition = 0;
  mMode = mode;
  return true;
}

// Only forgets the block; the memory is not freed, because the handle does not own it.
void TMemoryFile::Close() {
  mData = nullptr;
  mSize = 0;
  mPosition = 0;
}

void TMemoryFile::Unget() { Seek(-1, kSeekCurrent); }

namespace {

// New position of a seek on a block of a given size; a result outside the
// block (negative ones included) lands at its end.
uint32_t SeekTarget(uint32_t position, uint32_t size, int64_t offset, int mode, bool* clamped) {
  // Worked out in 64 bits so that a negative offset cannot wrap. With size 10, -3 from the end
  // gives 7, while 12 from the start is clamped to 10.
  int64_t target = position;
  if (mode == kSeekStart) target = offset;
  else if (mode == kSeekEnd) target = int64_t(size) + offset;
  else if (mode == kSeekCurrent) target = int64_t(position) + offset;
  *clamped = target < 0 || target > int64_t(size);
  return *clamped ? size : static_cast<uint32_t>(target);
}

}  // namespace

void TMemoryFile::Seek(int64_t offset, int mode) {
  bool clamped = false;
  mPosition = SeekTarget(mPosition, mSize, offset, mode, &clamped);
}

int TMemoryFile::Read(void* buffer, int n) {
  if (!mData || n <= 0) return 0;
  // The position never passes the size, so this unsigned difference cannot wrap; at the end it is
  // 0 and nothing is copied.
  uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(n), mSize - mPosition);
  std::memcpy(buffer, mData + mPosition, count);
  mPosition += count;
  return static_cast<int>(count);
}

// ---- TStringFileData ----

TStringFileData::~TStringFileData() { Close(); }

// The name is ignored and the mode only recorded. The buffer starts empty, with storage allocated
// by the first write.
bool TStringFileData::Open(str, int mode) {
  Close();
  mEof = false;
  mMode = mode;
  return true;
}

void TStringFileData::Close() {
  delete[] mBuffer;
  mBuffer = nullptr;
  mLength = mCapacity = mPosition = 0;
  mEof = true;
}

void TStringFileData::Unget() {
  Seek(-1, kSeekCurrent);
  mEof = false;
}

void TStringFileData::Seek(int64_t offset, int mode) {
  bool clamped = false;
  mPosition = static_cast<int>(SeekTarget(static_cast<uint32_t>(mPosition),
                                          static_cast<uint32_t>(mLength), offset, mode, &clamped));
  // Landing inside the buffer clears the end mark; a clamped seek leaves it as it was.
  if (!clamped) mEof = false;
}

int TStringFileData::Read(void* buffer, int n) {
  if (n <= 0) return 0;
  // With 10 bytes held, position 8 and n 5, the end mark is set and 2 bytes are returned. A read
  // that ends exactly at the end does not set it.
  if (mLength < n + mPosition) {
    mEof = true;
    n = mLength - mPosition;
  }
  if (n <= 0) return 0;
  std::memcpy(buffer, mBuffer + mPosition, static_cast<size_t>(n));
  mPosition += n;
  return n;
}

int TStringFileData::Write(const void* data, int n) {
  if (n <= 0) return 0;
  if (mCapacity < mPosition + n) {
    int capacity = 2 * mCapacity;
    // Doubling keeps repeated small writes cheap; the extra 2 * n covers a large one. With
    // capacity 40 and position 25, writing 100 bytes needs 125, doubling gives 80, and so 280 is
    // allocated.
    if (capacity < mPosition + n) capacity += 2 * n;
    char* grown = new char[static_cast<size_t>(capacity)];
    // Copies the whole content, not just the part before the position, because a write after a
    // seek may fall in the middle.
    if (mLength > 0) std::memcpy(grown, mBuffer, static_cast<size_t>(mLength));
    delete[] mBuffer;
    mBuffer = grown;
    mCapacity = capacity;
  }
  std::memcpy(mBuffer + mPosition, data, static_cast<size_t>(n));
  mPosition += n;
  // Overwriting in the middle leaves the length alone; only writing past the end extends it.
  if (mPosition > mLength) mLength = mPosition;
  return n;
}

}  // namespace LS50
