#pragma once

#include <cstdint>
#include <cstdio>

#include "core/base/str.h"

namespace LS50 {

// Open modes of every file implementation and of TFile::Open.
enum { kFileRead = 0, kFileWrite = 1, kFileAppend = 2, kFileUpdate = 3 };
// Seek modes.
enum { kSeekCurrent = 0, kSeekStart = 1, kSeekEnd = 2 };

// One open file behind a TFile handle. A handle is used by one thread at a
// time; implementations hold no locks of their own.
class TFileData {
 public:
  virtual ~TFileData() {}
  virtual bool Open(str name, int mode) = 0;
  virtual void Close() = 0;
  // Steps back over the last byte read.
  virtual void Unget() = 0;
  // Sizes and positions are 64-bit: a file of 2 GiB or more keeps its size.
  virtual void Seek(int64_t offset, int mode) = 0;
  virtual int64_t Size() = 0;
  virtual int64_t Tell() = 0;
  virtual int Read(void* buffer, int n) = 0;
  virtual int Write(const void* data, int n) = 0;
  virtual bool Eof() = 0;
  virtual const void* GetBuffer() { return nullptr; }
};

// A file of the file system, through a standard library stream.
class TDiskFileData : public TFileData {
 public:
  ~TDiskFileData() override;
  bool Open(str name, int mode) override;
  void Close() override;
  void Unget() override;
  void Seek(int64_t offset, int mode) override;
  int64_t Size() override;
  int64_t Tell() override;
  int Read(void* buffer, int n) override;
  int Write(const void* data, int n) override;
  bool Eof() override;

 private:
  FILE* mStream = nullptr;
  int mLastByte = -1;
};

// A read-only block of memory registered under a name ("&address,size").
class TMemoryFile : public TFileData {
 public:
  bool Open(str name, int mode) override;
  void Close() override;
  void Unget() override;
  void Seek(int64_t offset, int mode) override;
  int64_t Size() override { return mSize; }
  int64_t Tell() override { return mPosition; }
  int Read(void* buffer, int n) override;
  int Write(const void*, int) override { return 0; }
  bool Eof() override { return mPosition == mSize; }

 private:
  const unsigned char* mData = nullptr;
  uint32_t mPosition = 0;
  uint32_t mSize = 0;
  int mMode = 0;
};

// The "buffer:" file: a growable byte buffer owned by the handle.
class TStringFileData : public TFileData {
 public:
  ~TStringFileData() override;
  bool Open(str name, int mode) override;
  void Close() override;
  void Unget() override;
  void Seek(int64_t offset, int mode) override;
  int64_t Size() override { return mLength; }
  int64_t Tell() override { return mPosition; }
  int Read(void* buffer, int n) override;
  int Write(const void* data, int n) override;
  bool Eof() override { return mEof; }
  const void* GetBuffer() override { return mBuffer; }

 private:
  int mMode = 0;
  char* mBuffer = nullptr;
  int mCapacity = 0;
  int mLength = 0;
  int mPosition = 0;
  bool mEof = true;
};

}  // namespace LS50
