// The preferences storage over SQLite.
#include "core/services/prefs_db_data.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/files/encryptor.h"
#include "core/files/file.h"
#include "core/services/platform.h"
#include "core/files/saved_file.h"
#include "core/services/prefs_db.h"

namespace LS50 {

namespace {

const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS metaglobals(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS install(id INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE);"
    "CREATE TABLE IF NOT EXISTS install_globals(install INTEGER NOT NULL, key TEXT NOT NULL,"
    " value BLOB NOT NULL, PRIMARY KEY(install, key));"
    "CREATE TABLE IF NOT EXISTS install_users(id INTEGER PRIMARY KEY AUTOINCREMENT, install INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS install_users_by_install ON install_users(install, id);"
    "CREATE TABLE IF NOT EXISTS install_users_user(user INTEGER NOT NULL, key TEXT NOT NULL,"
    " value BLOB NOT NULL, PRIMARY KEY(user, key));";

// Every statement the storage runs, tried once at opening so that a file of
// another layout counts as damaged instead of failing later.
const char* const kProbes[] = {
    "SELECT key, value FROM metaglobals LIMIT 1",
    "SELECT id, key FROM install LIMIT 1",
    "SELECT install, key, value FROM install_globals LIMIT 1",
    "SELECT id, install FROM install_users LIMIT 1",
    "SELECT user, key, value FROM install_users_user LIMIT 1",
};

bool IsDamage(int code) {
  code &= 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_ERROR || code == SQLITE_FORMAT;
}

// One prepared statement, finalised with the scope. Text and blobs are bound
// as parameters, never pasted into the SQL.
class TStatement {
 public:
  TStatement(sqlite3* db, const std::string& sql) {
    if (db) mCode = sqlite3_prepare_v2(db, sql.c_str(), -1, &mStatement, nullptr);
  }
  ~TStatement() { sqlite3_finalize(mStatement); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  bool Ok() const { return mStatement != nullptr; }
  int Code() const { return mCode; }
  void Bind(int index, int64_t value) {
    if (mStatement) sqlite3_bind_int64(mStatement, index, value);
  }
  void Bind(int index, const str& text) {
    if (mStatement) sqlite3_bind_text(mStatement, index, text.c_str(), text.ByteLength(), SQLITE_TRANSIENT);
  }
  void BindBlob(int index, const void* bytes, int size) {
    if (mStatement) sqlite3_bind_blob(mStatement, index, size ? bytes : "", size, SQLITE_TRANSIENT);
  }
  // True while a row is there.
  bool Step() {
    if (!mStatement) return false;
    mCode = sqlite3_step(mStatement);
    return mCode == SQLITE_ROW;
  }
  bool Done() const { return mCode == SQLITE_DONE; }
  int64_t Int(int column) { return sqlite3_column_int64(mStatement, column); }
  const void* Blob(int column) { return sqlite3_column_blob(mStatement, column); }
  int Bytes(int column) { return sqlite3_column_bytes(mStatement, column); }
  std::string Text(int column) {
    const unsigned char* text = sqlite3_column_text(mStatement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
  }

 private:
  sqlite3_stmt* mStatement = nullptr;
  int mCode = SQLITE_MISUSE;
};

}  // namespace

TPrefsDBData::TPrefsDBData(const str& nativePath, bool writable, TEncryptor* cipher,
                           TPrefsCommitObserver* observer)
    : mWritable(writable), mCipher(cipher), mObserver(observer) {
  if (!Open(nativePath)) {
    Trace(str::Printf("TPrefsDB: cannot use the preferences file \"%s\"; preferences last for this run only.",
                      nativePath.c_str()));
    Open(str(":memory:"));
  }
  mInstallKey = ChooseInstallKey();
  // "lastkey" holds the key as plain bytes with a NUL, not enciphered.
  TStatement last(mDb, "INSERT OR REPLACE INTO metaglobals(key, value) VALUES('lastkey', ?)");
  last.BindBlob(1, mInstallKey.c_str(), mInstallKey.ByteLength() + 1);
  last.Step();
  SelectInstall();
}

TPrefsDBData::~TPrefsDBData() {
  if (mWritable) Commit();
  Close();
}

bool TPrefsDBData::Open(const str& path) {
  if (path.ByteLength() == 0) return false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      Close();
      return false;
    }
    sqlite3_busy_timeout(mDb, 2000);
    const int code = PrepareSchema();
    if (code == SQLITE_OK) {
      mFileBacked = path != str(":memory:");
      return Exec("BEGIN");
    }
    Close();
    if (!IsDamage(code) || attempt > 0) return false;
    // Keep the damaged file for the player instead of writing over it.
    const str aside = SetAsideDamagedFile(path);
    if (aside.ByteLength() == 0) return false;
    Trace(str::Printf("TPrefsDB: the preferences file was damaged; it is kept as \"%s\" and a new one started.",
                      aside.c_str()));
  }
  return false;
}

int TPrefsDBData::PrepareSchema() {
  {
    // A file that is not a database, or a damaged one, fails here.
    TStatement check(mDb, "PRAGMA quick_check");
    if (!check.Ok()) return check.Code();
    if (!check.Step()) return check.Code() == SQLITE_DONE ? SQLITE_CORRUPT : check.Code();
    if (check.Text(0) != "ok") return SQLITE_CORRUPT;
  }
  char* message = nullptr;
  int code = sqlite3_exec(mDb, kSchema, nullptr, nullptr, &message);
  sqlite3_free(message);
  if (code != SQLITE_OK) return code;
  for (const char* probe : kProbes) {
    TStatement statement(mDb, probe);
    if (!statement.Ok()) return statement.Code();
  }
  return SQLITE_OK;
}

void TPrefsDBData::Close() {
  if (mDb) sqlite3_close_v2(mDb);
  mDb = nullptr;
}

bool TPrefsDBData::Exec(const char* sql) {
  return mDb && sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void TPrefsDBData::ReportFailure(const char* what) {
  if (mReported) return;
  mReported = true;
  Trace(str::Printf("TPrefsDB: could not %s the preferences (%s).", what, mDb ? sqlite3_errmsg(mDb) : "no storage"));
}

str TPrefsDBData::ChooseInstallKey() {
  str key;
  TFile file;
  if (file.Open(str("install.txt"), kFileRead)) {
    const int size = file.Size();
    if (size <= 0) {
      // An empty file keeps the key of the previous run, as stored.
      TStatement last(mDb, "SELECT value FROM metaglobals WHERE key = 'lastkey'");
      if (!last.Step()) return str("unknown");
      const char* bytes = static_cast<const char*>(last.Blob(0));
      const int n = last.Bytes(0);
      return bytes ? str(bytes, static_cast<int>(strnlen(bytes, static_cast<size_t>(n)))) : str();
    }
    std::string contents(static_cast<size_t>(size), '\0');
    contents.resize(static_cast<size_t>(std::max(0, file.Read(&contents[0], size))));
    key = str(contents.c_str());
  } else {
    key = TPlatform::GetSetting("installkey", str());
    if (key.ByteLength() == 0) key = "unknown";
  }
  key.ToLower();
  return mCipher->EncryptString(key);
}

void TPrefsDBData::SelectInstall() {
  {
    TStatement find(mDb, "SELECT id FROM install WHERE key = ?");
    find.Bind(1, mInstallKey);
    if (find.Step()) mInstall = find.Int(0);
  }
  if (mInstall == 0) {
    TStatement add(mDb, "INSERT INTO install(key) VALUES(?)");
    add.Bind(1, mInstallKey);
    add.Step();
    mInstall = mDb ? sqlite3_last_insert_rowid(mDb) : 0;
    if (mWritable) Commit();
  }
  TStatement users(mDb, "SELECT id FROM install_users WHERE install = ? ORDER BY id");
  users.Bind(1, mInstall);
  while (users.Step()) mUsers.push_back(users.Int(0));
}

bool TPrefsDBData::Commit() {
  if (!mDb) return false;
  bool ok = true;
  if (!sqlite3_get_autocommit(mDb)) {
    const int changes = sqlite3_total_changes(mDb);
    const bool changing = changes != mChangesCommitted && mFileBacked && mObserver;
    if (changing) mObserver->BeforeCommit();
    ok = Exec("COMMIT");
    if (ok) mChangesCommitted = changes;
    else ReportFailure("save");
    if (changing) mObserver->AfterCommit(ok);
  }
  // A failed commit may have ended the transaction; the next one starts now.
  if (sqlite3_get_autocommit(mDb)) Exec("BEGIN");
  return ok;
}

void TPrefsDBData::Recover(const str& nativePath) {
  const std::string journal = std::string(nativePath.c_str()) + "-journal";
  if (nativePath.ByteLength() == 0 || access(journal.c_str(), F_OK) != 0) return;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(nativePath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    // The first read of a file with a hot journal rolls the journal back.
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(db);
}

std::vector<unsigned char> TPrefsDBData::EncryptValue(const str& value) {
  const int n = value.ByteLength();
  std::vector<unsigned char> out(static_cast<size_t>(n) + 8);
  mCipher->Encrypt(value.c_str(), n, out.data(), static_cast<int>(out.size()), false);
  out.resize(static_cast<size_t>(mCipher->GetLastLength()));
  return out;
}

str TPrefsDBData::DecryptValue(const void* bytes, int size) {
  if (!bytes || size <= 0) return str();
  std::vector<char> out(static_cast<size_t>(size) + 1, '\0');
  if (mCipher->Decrypt(bytes, size, out.data(), size, false) != 0) return str();
  const int n = std::min(mCipher->GetLastLength(), size);
  return str(out.data(), static_cast<int>(strnlen(out.data(), static_cast<size_t>(n))));
}

str TPrefsDBData::GetValue(const TView& view, const str& key, const str& defaultValue) {
  TStatement get(mDb, str::Printf("SELECT value FROM %s WHERE %s = ? AND key = ?", view.table, view.owner).c_str());
  get.Bind(1, view.id);
  get.Bind(2, key);
  if (!get.Step()) return defaultValue;
  return DecryptValue(get.Blob(0), get.Bytes(0));
}

void TPrefsDBData::SetValue(const TView& view, const str& key, const str& value) {
  const std::vector<unsigned char> bytes = EncryptValue(value);
  TStatement set(mDb, str::Printf("INSERT OR REPLACE INTO %s(%s, key, value) VALUES(?, ?, ?)", view.table,
                                  view.owner).c_str());
  set.Bind(1, view.id);
  set.Bind(2, key);
  set.BindBlob(3, bytes.data(), static_cast<int>(bytes.size()));
  set.Step();
  if (!set.Done()) ReportFailure("store");
}

str TPrefsDBData::GetGlobal(const str& key, const str& defaultValue) {
  return GetValue(TView{"install_globals", "install", mInstall}, key, defaultValue);
}

void TPrefsDBData::SetGlobal(const str& key, const str& value) {
  SetValue(TView{"install_globals", "install", mInstall}, key, value);
}

str TPrefsDBData::GetUserValue(int n, const str& key, const str& defaultValue) {
  if (n < 0 || n >= GetUserCount()) return defaultValue;
  return GetValue(TView{"install_users_user", "user", mUsers[static_cast<size_t>(n)]}, key, defaultValue);
}

void TPrefsDBData::SetUserValue(int n, const str& key, const str& value) {
  if (n < 0) return;
  while (GetUserCount() <= n) {
    TStatement add(mDb, "INSERT INTO install_users(install) VALUES(?)");
    add.Bind(1, mInstall);
    add.Step();
    if (!add.Done()) {
      ReportFailure("add a user to");
      return;
    }
    mUsers.push_back(sqlite3_last_insert_rowid(mDb));
  }
  SetValue(TView{"install_users_user", "user", mUsers[static_cast<size_t>(n)]}, key, value);
}

void TPrefsDBData::DeleteUser(int n) {
  if (n < 0 || n >= GetUserCount()) return;
  const int64_t id = mUsers[static_cast<size_t>(n)];
  mUsers.erase(mUsers.begin() + n);
  TStatement values(mDb, "DELETE FROM install_users_user WHERE user = ?");
  values.Bind(1, id);
  values.Step();
  TStatement row(mDb, "DELETE FROM install_users WHERE id = ?");
  row.Bind(1, id);
  row.Step();
  if (mWritable) Commit();
}

}  // namespace LS50
