#include "core/files/encryptor.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/base/base64.h"
#include "core/services/settings_access.h"

namespace LS50 {

namespace {

// Fixed for every build that reads the same data: changing either makes
// stored player data unreadable.
const char kDefaultKeyText[] = "Lq7rWm2XpZ4s";  // 12 Base64 letters
const char kKeyFiller[] = "Qm9";                // characters 9 to 11

}  // namespace

TEncryptor::TEncryptor(str keyText) : mCipher(new TBlowfish) {
  SetUp(keyText, GetEngineSetting("encryption", "") == str("morethan12"));
}

TEncryptor::TEncryptor(str keyText, bool keyAsGiven) : mCipher(new TBlowfish) {
  SetUp(keyText, keyAsGiven);
}

TEncryptor::~TEncryptor() {}

str TEncryptor::NormaliseKey(str keyText) {
  std::string key = keyText.c_str();
  if (key.empty() || !keyText.IsAscii()) key = kDefaultKeyText;
  if (key.size() != 12) key = (key + kDefaultKeyText).substr(0, 12);
  if (key.compare(9, 3, kKeyFiller) != 0) key.replace(9, 3, kKeyFiller);
  return str(key.c_str());
}

void TEncryptor::SetUp(str keyText, bool keyAsGiven) {
  str key = keyAsGiven ? keyText : NormaliseKey(keyText);
  const int length = key.ByteLength();
  std::vector<unsigned char> bytes(static_cast<size_t>(Base64DecodedSize(length)) + 1, 0);
  int n = Base64Decode(bytes.data(), key.c_str(), length);
  if (n > 0) {
    mCipher->SetKey(bytes.data(), n);
  } else if (length > 0) {
    // Not Base64 (a "-" or "_" in the game's key text): its own bytes key the
    // cipher, so that different texts still give different keys.
    mCipher->SetKey(reinterpret_cast<const unsigned char*>(key.c_str()), length);
  } else {
    // Mends a key schedule over no key bytes (an empty "morethan12" key): it cycled modulo zero.
    const unsigned char zero = 0;
    mCipher->SetKey(&zero, 1);
  }
}

int TEncryptor::Deliver(const std::vector<unsigned char>& output, void* dst, int dstCap) {
  const int size = static_cast<int>(output.size());
  if (!dst || dstCap < size) return size;
  if (size > 0) std::memcpy(dst, output.data(), output.size());
  mCipher->SetLastLength(size);
  return 0;
}

int TEncryptor::Encrypt(const void* src, int srcLen, void* dst, int dstCap, bool text) {
  std::vector<unsigned char> raw = mCipher->EncryptBuffer(src, srcLen);
  if (!text) return Deliver(raw, dst, dstCap);
  const int rawLength = static_cast<int>(raw.size());
  std::vector<unsigned char> encoded(static_cast<size_t>(Base64EncodedSize(rawLength)) + 1, 0);
  int n = Base64Encode(reinterpret_cast<char*>(encoded.data()), raw.data(), rawLength);
  encoded.resize(static_cast<size_t>(n) + 1);  // the NUL counts
  encoded[static_cast<size_t>(n)] = 0;
  return Deliver(encoded, dst, dstCap);
}

int TEncryptor::Decrypt(const void* src, int srcLen, void* dst, int dstCap, bool text) {
  if (srcLen < 0) srcLen = 0;  // mends a negative length taken as a huge copy
  std::vector<unsigned char> plain;
  if (text) {
    // Mends a write past the buffer: the decoder may write a group's last bytes whole.
    std::vector<unsigned char> decoded(static_cast<size_t>(Base64DecodedSize(srcLen)) + 3, 0);
    int n = srcLen > 0 ? Base64Decode(decoded.data(), static_cast<const char*>(src), srcLen) : 0;
    plain = mCipher->DecryptBuffer(decoded.data(), n);
  } else {
    plain = mCipher->DecryptBuffer(src, srcLen);
  }
  return Deliver(plain, dst, dstCap);
}

int TEncryptor::GetLastLength() const { return mCipher->GetLastLength(); }

str TEncryptor::EncryptString(str plain) {
  const int n = plain.ByteLength() + 1;
  int size = Encrypt(plain.c_str(), n, nullptr, 0, true);
  if (size == 0) return str();
  std::vector<char> out(static_cast<size_t>(size));
  Encrypt(plain.c_str(), n, out.data(), size, true);
  return str(out.data());
}

str TEncryptor::DecryptString(str text) {
  const int n = text.ByteLength();
  int size = Decrypt(text.c_str(), n, nullptr, 0, true);
  if (size == 0) return str();
  // Mends a read past the output when damaged text deciphers to bytes without a NUL.
  std::vector<char> out(static_cast<size_t>(size) + 1, '\0');
  Decrypt(text.c_str(), n, out.data(), size, true);
  return str(out.data());  // stops at the NUL that EncryptString put in
}

}  // namespace LS50
