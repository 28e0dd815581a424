#pragma once

#include <cstdint>
#include <vector>

#include "core/base/str.h"

struct sqlite3;

namespace LS50 {

class TEncryptor;
class TPrefsCommitObserver;

// The storage of TPrefsDB: one SQLite file holding the tables
//   metaglobals(key, value)                 installation-independent values
//   install(id, key)                        one row per install key
//   install_globals(install, key, value)    an installation's global values
//   install_users(id, install)              its users, in row order
//   install_users_user(user, key, value)    each user's values
// Values are enciphered in the cipher's raw form; keys are plain. A write
// transaction stays open between commits, so nothing reaches the file
// before Commit. Statements bind every key and value as a parameter.
// Main thread only.
class TPrefsDBData {
 public:
  // Opens (or creates) the file at the native path; a damaged file is moved
  // aside and a new one started; without a usable file the values live in
  // memory for this run.
  TPrefsDBData(const str& nativePath, bool writable, TEncryptor* cipher, TPrefsCommitObserver* observer = nullptr);
  // Commits first when writable.
  ~TPrefsDBData();
  TPrefsDBData(const TPrefsDBData&) = delete;
  TPrefsDBData& operator=(const TPrefsDBData&) = delete;

  str GetGlobal(const str& key, const str& defaultValue);
  void SetGlobal(const str& key, const str& value);
  str GetUserValue(int n, const str& key, const str& defaultValue);
  // Creates users up to n first.
  void SetUserValue(int n, const str& key, const str& value);
  int GetUserCount() const { return static_cast<int>(mUsers.size()); }
  void DeleteUser(int n);
  // False when the commit failed. The observer hears of commits that
  // change the file.
  bool Commit();
  // Opens an existing file once, so that SQLite rolls back the hot journal
  // a crash left behind.
  static void Recover(const str& nativePath);

  // The install key this storage selected (its text form).
  const str& GetInstallKey() const { return mInstallKey; }
  // False when the values live in memory only.
  bool IsFileBacked() const { return mFileBacked; }

 private:
  struct TView {
    const char* table;
    const char* owner;  // the column that selects the view's rows
    int64_t id;
  };

  bool Open(const str& path);
  int PrepareSchema();
  void Close();
  str ChooseInstallKey();
  void SelectInstall();
  str GetValue(const TView& view, const str& key, const str& defaultValue);
  void SetValue(const TView& view, const str& key, const str& value);
  std::vector<unsigned char> EncryptValue(const str& value);
  str DecryptValue(const void* bytes, int size);
  bool Exec(const char* sql);
  void ReportFailure(const char* what);

  bool mWritable;
  TEncryptor* mCipher;
  TPrefsCommitObserver* mObserver;
  int mChangesCommitted = 0;  // sqlite3_total_changes at the last commit
  sqlite3* mDb = nullptr;
  bool mFileBacked = false;
  bool mReported = false;
  str mInstallKey;
  int64_t mInstall = 0;
  std::vector<int64_t> mUsers;  // entry n: the row id of user n
};

}  // namespace LS50
