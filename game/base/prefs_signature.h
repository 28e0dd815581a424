#pragma once
// The signature that ties "user:prefsdb.dat" to the game: the enciphered
// CRC-32 of the whole file in "user:vantorgames.dat", written after every
// change and checked when the settings store starts (see TSettings).

#include <cstdint>

#include "core/base/str.h"

namespace LS50 {
class TPrefsCommitObserver;
}

// The standard reflected CRC-32 (zlib's and PNG's) with its table built at
// run time.
class CCrc32Dynamic {
 public:
  CCrc32Dynamic() = default;
  virtual ~CCrc32Dynamic();
  CCrc32Dynamic(const CCrc32Dynamic&) = delete;
  CCrc32Dynamic& operator=(const CCrc32Dynamic&) = delete;

  // (Re)builds the table.
  void Init();
  // The CRC of a whole file through the file layer. False without a table
  // (crc 0xFFFFFFFF) or when the file cannot be opened (crc 0).
  bool FileCrc32(LS50::str fileName, uint32_t& crc);
  // The CRC of a block of bytes; 0 without a table.
  uint32_t Crc32(const void* data, int length) const;

 private:
  uint32_t* mTable = nullptr;
};

// The signature text of "user:prefsdb.dat": its CRC-32 as "%x".
LS50::str PrefsSignatureText();

// Signs the preferences after every commit that changes them, with a marker
// written before it, so that a crash at any moment leaves a pair that the
// next start accepts.
LS50::TPrefsCommitObserver* PrefsCommitSigner();
