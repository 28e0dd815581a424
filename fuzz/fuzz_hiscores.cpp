// The hiscore file: loaded at construction, then its tables and medals read.
// The first byte chooses the input's form: odd, the file's bytes as they
// are; even, the plain score text, sealed (enciphered, with its check
// value) the way the game writes it, so mutations reach the text's reader
// past the check.
#include <filesystem>
#include <string>

#include "core/files/encryptor.h"
#include "core/services/hiscores.h"
#include "core/services/platform.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  qmfuzz::ClearUserFolder();
  if (size < 1) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  LS50::TEncryptor cipher(LS50::TPlatform::GetSetting("encryptionkey", LS50::str()));
  const std::string file = data[0] & 1 ? rest : LS50::TQmHiscores::Seal(rest, cipher);
  qmfuzz::WriteUserFile("hiscore.dat", reinterpret_cast<const uint8_t*>(file.data()), file.size());
  LS50::TQmHiscores hiscores(false);
  for (int i = 0; i < hiscores.GetMedalCount() && i < 64; ++i) hiscores.GetMedal(i, nullptr, nullptr, nullptr, nullptr);
  hiscores.GetUnsubmittedMedalCount();
  // A file that could not be read is set aside under another name.
  if (file.size() > 8 && std::filesystem::exists(qmfuzz::UserFolder() + "/hiscore.dat")) qmfuzz::Reached();
  return 0;
}
