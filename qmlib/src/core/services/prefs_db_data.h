#pragma once

#include <cstdint>
#include <vector>

#include "core/base/str.h"

struct sqlite3;

namespace LS50 {

class TEncryptor;
class TPrefsCommitObserver;

// The storage of TPrefsDB: one SQLite file (no embedded view database is
// packaged for Debian) holding the tables, one per view of the layout
//   metaglobals(key, value)                 installation-independent values
//   install(id, key)                        one row per install key
//   install_globals(install, key, value)    an installation's global values
//   install_users(id, install)              its users, in row order
//   install_users_user(user, key, value)    each user's values
// Values are enciphered in the cipher's raw form; keys are plain. The
// values live in an in-memory copy of the file; Commit writes the copy to
// the file in one transaction, so nothing reaches the file before Commit
// and a failed commit loses nothing of the run. Statements bind every key
// and value as a parameter. Main thread only.
class TPrefsDBData {
 public:
  // Reads the file at the native path (a missing one is made by the first
  // commit) as data; a damaged file, one whose schema is not exactly the
  // game's or one with a value over 32 MiB is moved aside and a new one
  // started; without a usable file the values live in memory for this run.
  TPrefsDBData(const str& nativePath, bool writable, TEncryptor* cipher, TPrefsCommitObserver* observer = nullptr);
  // Commits first when writable.
  ~TPrefsDBData();
  TPrefsDBData(const TPrefsDBData&) = delete;
  TPrefsDBData& operator=(const TPrefsDBData&) = delete;

  str GetGlobal(const str& key, const str& defaultValue);
  // False when the value was not stored.
  bool SetGlobal(const str& key, const str& value);
  str GetUserValue(int n, const str& key, const str& defaultValue);
  // Refused (one log line) for a user that does not exist: users are only
  // made by AddUser.
  bool SetUserValue(int n, const str& key, const str& value);
  int GetUserCount() const { return static_cast<int>(mUsers.size()); }
  // The new user's index, -1 when it could not be added.
  int AddUser();
  void DeleteUser(int n);
  // True when the file holds every value of the run: false when the commit
  // failed (the file keeps its last committed state) and when the values
  // live in memory only. The observer hears of commits that change the file.
  bool Commit();
  // Opens an existing file once, so that SQLite rolls back the hot journal
  // a crash left behind.
  static void Recover(const str& nativePath);

  // False when the values live in memory only.
  bool IsFileBacked() const { return mFileBacked; }
  // True when this start found the file damaged and moved it aside.
  bool WasSetAside() const { return mSetAside; }
  // Where it was moved to ("" when it was not).
  const str& GetSetAsidePath() const { return mSetAsidePath; }
  // Why the last commit or store failed (the system's error text when
  // there is one); "" while nothing failed.
  const str& GetFailure() const { return mFailure; }

 private:
  struct TView {
    const char* table;
    const char* owner;  // the column that selects the view's rows
    int64_t id;
  };

  bool Load(const str& path);
  bool OpenMemory();
  // SQLite's result of copying one database over another.
  static int Copy(sqlite3* from, sqlite3* to);
  // Makes the game's tables (empty in a new store).
  int PrepareSchema();
  // Reads the rows of the game's tables from the file into the store, when
  // the file's schema is the store's own.
  int CopyRows(sqlite3* file);
  void Close();
  void CloseFile();
  void RemoveMadeFile();
  // The install key of this run, in its stored text form.
  str GetInstallKey();
  // The cipher's text form of a text.
  str Encrypt(const str& text);
  // The bytes of a text with its NUL, and the text of bytes up to their NUL.
  // By value, not through one shared buffer: a caller holding the last
  // answer saw it overwritten by the next call.
  static std::vector<unsigned char> StoB(const str& text);
  static str BtoS(const void* bytes, int size);
  // The key/value view of user n (0 <= n < GetUserCount()).
  TView GetUserView(int n) const;
  // True when the install key had no row yet and one was added.
  bool SelectInstall();
  str GetValue(const TView& view, const str& key, const str& defaultValue);
  bool SetValue(const TView& view, const str& key, const str& value);
  std::vector<unsigned char> EncryptValue(const str& value);
  str DecryptValue(const void* bytes, int size);
  void ReportFailure(const char* what, sqlite3* db);
  // The errno of writing the file (its folder while it does not exist),
  // 0 when it may be written.
  int WriteAccessError() const;

  bool mWritable;
  TEncryptor* mCipher;
  TPrefsCommitObserver* mObserver;
  int mChangesCommitted = 0;  // sqlite3_total_changes at the last commit
  sqlite3* mDb = nullptr;    // the values (in memory)
  sqlite3* mFile = nullptr;  // the file, opened at the first commit
  str mPath;                 // the file's native path; "" in memory only
  bool mFileBacked = false;
  bool mSaved = true;  // the last commit reached the file
  bool mSetAside = false;
  str mSetAsidePath;
  bool mReported = false;
  bool mRefusedReported = false;
  str mFailure;
  str mInstallKey;
  int64_t mInstall = 0;
  std::vector<int64_t> mUsers;  // entry n: the row id of user n
};

}  // namespace LS50
