/*
 * Keeps an encrypted checksum of the preferences file in a second file and deletes the preferences
 * when the two disagree. SaveAndSign writes the checksum, and VerifySignature decrypts it and
 * compares it with a newly computed one. Both go through SignatureKey and PrefsSignatureText, so
 * changing the key, the checksum or its text form makes existing signatures fail.
 */
#include "app/prefs_signature.h"

#include "app/settings.h"
#include "core/files/encryptor.h"
#include "core/files/file.h"
#include "core/files/file_data.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"

namespace {

const char* const kPrefsFile = "user:prefsdb.dat";
const char* const kSignatureFile = "user:vantorgames.dat";
// The signature's own key, apart from the data key; a setting may replace
// it, and must stay the same for a player's files to stay valid.
const char* const kDefaultSignatureKey = "VgPrefsSignQ";

LS50::str SignatureKey() { return LS50::TPlatform::GetSetting("prefssignaturekey", kDefaultSignatureKey); }

}  // namespace

CCrc32Dynamic::~CCrc32Dynamic() { delete[] mTable; }

void CCrc32Dynamic::Init() {
  if (!mTable) mTable = new uint32_t[256];
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // One step per bit of the reflected CRC-32 polynomial. For i = 128, seven shifts leave 1 and
    // the eighth gives 0xEDB88320.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    mTable[i] = c;
  }
}

uint32_t CCrc32Dynamic::Crc32(const void* data, int length) const {
  // Without Init there is no table, and the result is 0, the same as for empty data.
  if (!mTable) return 0;
  uint32_t crc = 0xFFFFFFFFu;
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (int i = 0; i < length; ++i) crc = (crc >> 8) ^ mTable[(crc ^ bytes[i]) & 0xFF];
  return ~crc;
}

bool CCrc32Dynamic::FileCrc32(LS50::str fileName, uint32_t& crc) {
  crc = 0xFFFFFFFFu;
  if (!mTable) return false;
  LS50::TFile file;
  bool ok = file.Open(fileName, LS50::kFileRead);
  if (ok) {
    unsigned char buffer[4096];
    for (;;) {
      const int n = file.Read(buffer, sizeof buffer);
      if (n <= 0) break;
      // The running value carries over from block to block, so the result equals one pass over the
      // whole file.
      for (int i = 0; i < n; ++i) crc = (crc >> 8) ^ mTable[(crc ^ buffer[i]) & 0xFF];
    }
    file.Close();
  }
  // For an empty or unopened file this turns the start value into 0; the return value tells the
  // two apart.
  crc = ~crc;
  return ok;
}

LS50::str PrefsSignatureText() {
  CCrc32Dynamic crc32;
  crc32.Init();
  uint32_t crc = 0;
  crc32.FileCrc32(kPrefsFile, crc);
  // No zero padding: 0x0000ab12 becomes "ab12". Both signing and checking use this form.
  return LS50::str::Printf("%x", crc);
}

bool TSettings::SaveAndSign() {
  // Must come first: the checksum is taken from the file on disk, not from the values in memory.
  if (sInstance && sInstance->mPrefs) sInstance->mPrefs->Save();
  LS50::TEncryptor cipher(SignatureKey());
  const LS50::str text = cipher.EncryptString(PrefsSignatureText());
  LS50::TFile file;
  if (!file.Open(kSignatureFile, LS50::kFileWrite)) return false;
  file.WriteString(text);
  file.Close();
  return true;
}

bool TSettings::VerifySignature() {
  LS50::TFile file;
  if (!file.Open(kSignatureFile, LS50::kFileRead)) {
    LS50::TFile::Delete(kPrefsFile);
    return true;
  }
  char buffer[25] = {};
  const int n = file.Read(buffer, 24);
  file.Close();
  LS50::TEncryptor cipher(SignatureKey());
  const LS50::str plain = cipher.DecryptString(LS50::str(buffer, n > 0 ? n : 0));
  if (plain == PrefsSignatureText()) return true;
  LS50::Trace("The preferences file does not match its signature; it is deleted.");
  LS50::TFile::Delete(kPrefsFile);
  return false;
}
