// The hiscore file: loaded at construction, then its tables and medals read.
// The first byte chooses the input's form: odd, the file's bytes as they
// are; even, the plain score text, sealed (enciphered, with its check
// value) the way the game writes it, so mutations reach the text's reader
// past the check.
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/files/encryptor.h"
#include "core/services/hiscores.h"
#include "core/services/platform.h"
#include "fuzz_support.h"

namespace {

std::vector<unsigned char> Sealed(const uint8_t* text, size_t size) {
  LS50::TEncryptor cipher(LS50::TPlatform::GetSetting("encryptionkey", LS50::str()));
  std::vector<unsigned char> plain(text, text + size);
  plain.push_back(0);
  std::vector<unsigned char> file(plain.size() + 16);
  if (cipher.Encrypt(plain.data(), int(plain.size()), file.data(), int(plain.size()) + 8, false) != 0) return {};
  const int body = cipher.GetLastLength();
  const uint32_t check = LS50::TQmHiscores::CheckValue(file.data(), body);
  unsigned char word[4];
  std::memcpy(word, &check, 4);
  if (cipher.Encrypt(word, 4, file.data() + body, 8, false) != 0) return {};
  file.resize(size_t(body) + 8);
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  qmfuzz::ClearUserFolder();
  if (size < 1) return 0;
  const std::vector<unsigned char> file =
      data[0] & 1 ? std::vector<unsigned char>(data + 1, data + size) : Sealed(data + 1, size - 1);
  qmfuzz::WriteUserFile("hiscore.dat", file.data(), file.size());
  LS50::TQmHiscores hiscores(false);
  for (int i = 0; i < hiscores.GetMedalCount() && i < 64; ++i) hiscores.GetMedal(i, nullptr, nullptr, nullptr, nullptr);
  hiscores.GetUnsubmittedMedalCount();
  // A file that could not be read is set aside under another name.
  if (file.size() > 8 && std::filesystem::exists(qmfuzz::UserFolder() + "/hiscore.dat")) qmfuzz::Reached();
  return 0;
}
