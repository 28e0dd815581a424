// Cipher text: the text form (Base64) and the raw form, as the preferences
// values and the signature file hold them.
#include <vector>

#include "core/files/encryptor.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  LS50::TEncryptor cipher(LS50::str("VgPrefsSignQ"));
  if (cipher.DecryptString(LS50::str(std::string(reinterpret_cast<const char*>(data), size).c_str())).ByteLength() > 0)
    qmfuzz::Reached();
  std::vector<char> out(size + 16);
  cipher.Decrypt(data, int(size), out.data(), int(out.size()), false);
  cipher.Decrypt(data, int(size), out.data(), int(out.size()), true);
  return 0;
}
