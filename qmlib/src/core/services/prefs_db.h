#pragma once

#include <map>

#include "core/files/encryptor.h"
#include "core/base/str.h"

namespace LS50 {

class TPrefsDBData;

// Told around every commit that changes the file, so that a companion file
// (a signature) can follow each committed state.
class TPrefsCommitObserver {
 public:
  virtual ~TPrefsCommitObserver() {}
  virtual void BeforeCommit() = 0;
  virtual void AfterCommit(bool saved) = 0;
};

// The player's persistent values: profiles, the current player, options,
// progress and the saved game, as text under text keys in
// "user:prefsdb.dat", enciphered under the setting "encryptionkey".
//
// The file is split by installation (the key of "install.txt", else the
// setting "installkey"); each installation has global values and numbered
// users. User ids: 0 and up a user (its row, so ids move down when a user
// before it is deleted), kGlobal the installation's globals, kCurrentUser
// the user named by the global "curuser" (the globals while there is none).
//
// Nothing reaches the file before a commit: SetStr/SetInt, AddUser and
// DeleteUser with commit, Save and the destructor commit when the database
// is writable. Values are only stored for users that exist: users are made
// by AddUser alone.
// Main thread only.
class TPrefsDB : public TEncryptor {
 public:
  enum { kCurrentUser = -2, kGlobal = -1 };

  explicit TPrefsDB(bool writable, TPrefsCommitObserver* observer = nullptr);
  ~TPrefsDB();
  TPrefsDB(const TPrefsDB&) = delete;
  TPrefsDB& operator=(const TPrefsDB&) = delete;

  str GetStr(str key, str defaultValue, int user);
  // The value read as atoi reads it; 0 for text that is not a number.
  int GetInt(str key, int defaultValue, int user);
  // GetInt for a number that is counted on, added to or indexed with: a
  // stored value outside [lowest, highest] is refused with one log line and
  // the default is used.
  int GetIntWithin(str key, int defaultValue, int lowest, int highest, int user);
  // False when the value was not stored (a user that does not exist, a
  // store that failed) or, with commit, when the commit failed: without an
  // answer a lost save was shown to the player as done.
  bool SetStr(str key, str value, int user, bool commit);
  bool SetInt(str key, int value, int user, bool commit);
  // False when the commit failed (the file keeps its last committed state)
  // and when the values live in memory only, so a failed save is not
  // reported as done.
  bool Save();
  // True when this start found the file damaged and moved it aside.
  bool WasSetAside() const;
  // Where the damaged file was moved to ("" when it was not).
  const str& GetSetAsidePath() const;
  // Why saving failed (the system's error text when there is one), "" while
  // nothing failed.
  const str& GetFailure() const;
  // Lets SQLite finish or roll back a commit that a crash cut short, so that
  // the file's bytes are its last committed state.
  static void RecoverFile();

  int GetUserCount();
  // Adds a user after the others; its index, -1 when it could not be added.
  int AddUser(bool commit);
  // Removes user n (the users after it move down one id); the caller fixes
  // "curuser". Without commit the caller commits the deletion and the new
  // "curuser" together: committed apart, a crash between them left
  // "curuser" naming another player.
  void DeleteUser(int n, bool commit);

 private:
  // -1 when there is none; reads "curuser" after every global write.
  int GetCurrentUser();
  bool GetCached(const str& key, str* value) const;
  str GetGlobal(const str& key, const str& defaultValue);

  str mKeyText;
  bool mWritable;
  TPrefsDBData* mData;
  const str mCurUserKey;
  int mCurrentUser;
  std::map<str, str> mCache;  // the current user's values read so far
  struct TGlobal {
    str value;
    bool present = false;
  };
  std::map<str, TGlobal> mGlobalCache;  // global values read so far
};

}  // namespace LS50
