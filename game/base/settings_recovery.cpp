// The saved game of a preferences file that this start set aside: its copy
// "user:savedgame.xml" (written beside the preferences at every save) is
// read once, and when it is a whole saved game the first profile made in
// this run gets it back, so a damaged file costs the player no progress.
#include <tinyxml.h>

#include <string>

#include "base/settings.h"
#include "core/files/file.h"
#include "core/files/saved_file.h"
#include "core/files/xml_document.h"
#include "core/services/prefs_db.h"

using LS50::str;

namespace {
const char* const kCopy = "user:savedgame.xml";
// Where the preferences went, until the player has been told.
const char* const kSetAsideNote = "user:prefsdb.dat.notice";
}

bool TSettings::NoteSetAside() {
  if (gPrefsCorrupted) {
    const str where = sSetAsidePath.ByteLength() > 0 ? sSetAsidePath : str("prefsdb.dat.damaged");
    if (!LS50::WriteFileReplacing(kSetAsideNote, where.c_str(), where.ByteLength()))
      LS50::Trace(str::Printf("Settings: the note %s could not be written.", kSetAsideNote));
    return false;
  }
  std::string where;
  if (LS50::ReadWholeFile(str(kSetAsideNote), 4096, &where) != LS50::TWholeFile::kRead || where.empty()) return false;
  LS50::Trace(str::Printf("Settings: an earlier start set the preferences aside as \"%s\" and ended before the "
                          "player was told.", where.c_str()));
  gPrefsCorrupted = true;
  sSetAsidePath = str(where.c_str());
  return true;
}

void TSettings::ForgetSetAside() { LS50::TFile::Delete(kSetAsideNote); }

bool TSettings::ReadSavedGameCopy(std::string* text) {
  int64_t size = 0;
  // Mends: the copy was read whole whatever its size (1.5 GB took 40 s and
  // 4.5 GB of memory at every Continue and New Game).
  const LS50::TWholeFile read = LS50::ReadWholeFile(str(kCopy), kMaxSavedGameBytes, text, &size);
  if (read == LS50::TWholeFile::kTooLarge) {
    LS50::Trace(str::Printf("Settings: the copy %s holds %lld bytes, more than any saved game (at most %d); it is "
                            "not read.", kCopy, static_cast<long long>(size), kMaxSavedGameBytes));
  }
  return read == LS50::TWholeFile::kRead;
}

void TSettings::ReadRecoverableGame() {
  std::string text;
  if (!ReadSavedGameCopy(&text)) return;
  LS50::TiXmlDocument document;
  document.Parse(text.c_str());
  const TiXmlElement* root = document.Error() ? nullptr : document.FirstChildElement("Gamewindow");
  const TiXmlElement* chapter = root ? root->FirstChildElement("Chapter") : nullptr;
  const char* element = chapter ? chapter->Attribute("name") : nullptr;
  if (!element || !*element) {
    LS50::Trace(str::Printf("Settings: the copy %s holds no whole saved game; no progress is recovered.", kCopy));
    return;
  }
  mRecoveredElement = element;
  mRecoveredText = str(text.c_str());
}

void TSettings::GiveRecoveredGame(int user) {
  if (mRecoveredElement.ByteLength() == 0) return;
  mPrefs->SetStr(str("save.") + mRecoveredElement, mRecoveredText, user, false);
  mPrefs->SetStr("savedlevel", mRecoveredElement, user, false);
  LS50::Trace(str::Printf("Settings: the saved game of %s is recovered from the copy %s for profile %d \"%s\".",
                          mRecoveredElement.c_str(), kCopy, user, GetUserName(user).c_str()));
  mRecoveredElement = str();
  mRecoveredText = str();
  mRecoveredGiven = true;
}
