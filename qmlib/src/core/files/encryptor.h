#pragma once

#include <memory>

#include "core/files/blowfish.h"
#include "core/base/str.h"

namespace LS50 {

// The data cipher of the player's stored data: Blowfish, ECB, the count fill,
// raw or as Base64 text (plus one NUL). No header, no integrity check: a
// wrong key or damaged data usually decrypts to nothing.
// One object per thread at a time; callers make their own.
class TEncryptor {
 public:
  // The key text (normally the setting "encryptionkey") is normalised to 12
  // characters unless the setting "encryption" is "morethan12", then
  // Base64-decoded into the key.
  explicit TEncryptor(str keyText);
  // The same with the "morethan12" choice given instead of read.
  TEncryptor(str keyText, bool keyAsGiven);
  ~TEncryptor();
  TEncryptor(const TEncryptor&) = delete;
  TEncryptor& operator=(const TEncryptor&) = delete;

  // Size protocol of both: with no destination or too small a one, nothing
  // is copied and the output's size is returned; else the output is copied,
  // becomes the last length, and 0 is returned.
  int Encrypt(const void* src, int srcLen, void* dst, int dstCap, bool text);
  int Decrypt(const void* src, int srcLen, void* dst, int dstCap, bool text);
  int GetLastLength() const;

  // Text form of the plain text with its NUL; "" when nothing came out.
  str EncryptString(str plain);
  str DecryptString(str text);

  // The key text as it is used after normalisation.
  static str NormaliseKey(str keyText);

 private:
  void SetUp(str keyText, bool keyAsGiven);
  int Deliver(const std::vector<unsigned char>& output, void* dst, int dstCap);

  std::unique_ptr<TBlowfish> mCipher;
};

}  // namespace LS50
