// The preferences database (SQLite): opened as the game opens it, then
// its users and values read.
#include "core/services/prefs_db.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  qmfuzz::ClearUserFolder();
  qmfuzz::WriteUserFile("prefsdb.dat", data, size);
  LS50::TPrefsDB prefs(false);
  prefs.GetStr(LS50::str("curuser"), LS50::str(), LS50::TPrefsDB::kGlobal);
  for (int user = 0; user < prefs.GetUserCount() && user < 16; ++user) prefs.GetStr(LS50::str("name"), LS50::str(), user);
  if (prefs.GetUserCount() > 0) qmfuzz::Reached();
  prefs.GetStr(LS50::str("soundlevel"), LS50::str(), LS50::TPrefsDB::kCurrentUser);
  return 0;
}
