#include "base/prefs_signature.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "base/settings.h"
#include "base/unsaved_notice.h"
#include "core/files/encryptor.h"
#include "core/files/file.h"
#include "core/files/file_data.h"
#include "core/files/saved_file.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"

namespace {

const char* const kPrefsFile = "user:prefsdb.dat";
const char* const kSignatureFile = "user:vantorgames.dat";
// The signature's own key, apart from the data key. A key built into the
// program can be read out of it by anyone, so it lives in an engine setting
// (default: the original value, which players' files are signed with).
const char* const kDefaultSignatureKey = "VgPrefsSignQ";

LS50::str SignatureKey() { return LS50::TPlatform::GetSetting("prefssignaturekey", kDefaultSignatureKey); }

}  // namespace

CCrc32Dynamic::~CCrc32Dynamic() { delete[] mTable; }

void CCrc32Dynamic::Init() {
  if (!mTable) mTable = new uint32_t[256];
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    mTable[i] = c;
  }
}

uint32_t CCrc32Dynamic::Crc32(const void* data, int length) const {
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
      for (int i = 0; i < n; ++i) crc = (crc >> 8) ^ mTable[(crc ^ buffer[i]) & 0xFF];
    }
    file.Close();
  }
  crc = ~crc;
  return ok;
}

LS50::str PrefsSignatureText() {
  CCrc32Dynamic crc32;
  crc32.Init();
  uint32_t crc = 0;
  crc32.FileCrc32(kPrefsFile, crc);
  return LS50::str::Printf("%x", crc);
}

namespace {

// Written beside the signature before each commit: the enciphered
// "pending " and the signature text of the signed state being left. A crash after
// the commit and before the new signature leaves the database one commit
// ahead of its signature; the marker, which only the game can write, tells
// that case from a file changed outside the game.
const char* const kPendingFile = "user:vantorgames.dat.pending";
const char* const kPendingPrefix = "pending ";

// The signature file's contents, "" when it cannot be read. Read to 48
// bytes for the longer pending marker: a signature with bytes after its 24
// no longer passes on its first 24 alone.
LS50::str ReadSmallFile(const char* name) {
  LS50::TFile file;
  if (!file.Open(name, LS50::kFileRead)) return LS50::str();
  char buffer[64] = {};
  const int n = file.Read(buffer, 48);
  file.Close();
  return LS50::str(buffer, n > 0 ? n : 0);
}

// Replaced whole: mends a signature cut short by a crash mid-write.
bool WriteSmallFile(const char* name, const LS50::str& text) {
  if (LS50::WriteFileReplacing(name, text.c_str(), text.ByteLength())) return true;
  const int error = errno;
  LS50::Trace(LS50::str::Printf("The file %s could not be written (%s); the old one is kept.", name,
                                std::strerror(error)));
  errno = error;  // for the caller's report
  return false;
}

// Signs the database in its state on disk.
bool WriteSignature() {
  LS50::TEncryptor cipher(SignatureKey());
  return WriteSmallFile(kSignatureFile, cipher.EncryptString(PrefsSignatureText()));
}

class TPrefsSigner : public LS50::TPrefsCommitObserver {
 public:
  void BeforeCommit() override {
    // The signed state, from the signature itself: the file may hold pages
    // of the open transaction by now.
    LS50::TEncryptor cipher(SignatureKey());
    const LS50::str signedText = cipher.DecryptString(ReadSmallFile(kSignatureFile));
    WriteSmallFile(kPendingFile, cipher.EncryptString(LS50::str(kPendingPrefix) + signedText));
  }
  void AfterCommit(bool saved) override {
    // A failed commit leaves the file as it was signed.
    if (saved && WriteSignature()) LS50::TFile::Delete(kPendingFile);
  }
};

// True when the marker shows a commit cut short right after the signed
// state (its signature text given), or, with none given, the first commit
// of a file never signed.
bool CommitWasCutShort(const LS50::str* signedText) {
  const LS50::str pending = ReadSmallFile(kPendingFile);
  if (pending.ByteLength() == 0) return false;
  LS50::TEncryptor cipher(SignatureKey());
  const std::string plain = cipher.DecryptString(pending).c_str();
  const std::string prefix = kPendingPrefix;
  if (plain.compare(0, prefix.size(), prefix) != 0) return false;
  return !signedText || plain == prefix + signedText->c_str();
}

}  // namespace

LS50::TPrefsCommitObserver* PrefsCommitSigner() {
  static TPrefsSigner signer;
  return &signer;
}

bool TSettings::SaveAndSign() {
  if (sInstance && sInstance->mPrefs && !sInstance->mPrefs->Save()) {
    TUnsavedNotice::Report(sInstance->mPrefs->GetFailure());
    return false;
  }
  // Without its signature the next start sets the preferences aside: a
  // save that cannot be signed is not kept either. Mends: both failures
  // went unreported and the player believed the game saved.
  if (!WriteSignature()) {
    TUnsavedNotice::Report(LS50::str(std::strerror(errno)));
    return false;
  }
  TUnsavedNotice::Saved();
  return true;
}

bool TSettings::VerifySignature() {
  // The bytes of a file whose commit a crash cut short are not its state.
  LS50::TPrefsDB::RecoverFile();
  const bool hasPending = LS50::TFile::Exists(kPendingFile);
  LS50::TFile file;
  const bool signedBefore = file.Open(kSignatureFile, LS50::kFileRead);
  file.Close();
  LS50::TEncryptor cipher(SignatureKey());
  const LS50::str plain = signedBefore ? cipher.DecryptString(ReadSmallFile(kSignatureFile)) : LS50::str();
  const LS50::str expected = PrefsSignatureText();
  if (signedBefore && plain == expected) {
    LS50::TFile::Delete(kPendingFile);
    return true;
  }
  if (CommitWasCutShort(signedBefore ? &plain : nullptr)) {
    LS50::Trace("The preferences were saved but not yet signed when the game stopped; they are signed now.");
    WriteSignature();
    LS50::TFile::Delete(kPendingFile);
    return true;
  }
  if (hasPending) LS50::TFile::Delete(kPendingFile);
  if (!LS50::TFile::Exists(kPrefsFile)) return true;  // a first start
  // Mends: the refused file was deleted with the player's profiles and saved game; it is kept aside.
  const LS50::str aside = LS50::SetAsideDamagedFile(LS50::TFile::ResolvePath(LS50::str(kPrefsFile), false));
  sSetAside = aside.ByteLength() > 0;
  sSetAsidePath = aside;
  if (!signedBefore) {
    LS50::Trace(LS50::str::Printf("The preferences file has no signature; it is kept as \"%s\" and a new one started.",
                                  aside.c_str()));
    return true;
  }
  LS50::Trace(LS50::str::Printf("The preferences file does not match its signature; it is kept as \"%s\".",
                                aside.c_str()));
  return false;
}
