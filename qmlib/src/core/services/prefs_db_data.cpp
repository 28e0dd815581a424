// The preferences storage over SQLite.
#include "core/services/prefs_db_data.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>

#include "core/files/encryptor.h"
#include "core/files/file.h"
#include "core/services/platform.h"
#include "core/files/saved_file.h"
#include "core/services/prefs_db.h"
#include "platform/host/process_guards.h"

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

// The game's tables and the kind of each column: 'i' an integer, 't' text,
// 'b' bytes (a blob, or text read as its bytes). A file is read only when
// its schema is exactly the one the game writes (kSchema), so no expression
// of a file's schema (a CHECK, a generated column, a trigger) is ever
// evaluated; only these rows are read, into the game's own schema.
struct TTableLayout {
  const char* name;
  const char* columns;
  const char* kinds;
};
const TTableLayout kTables[] = {
    {"metaglobals", "key, value", "tb"},
    {"install", "id, key", "it"},
    {"install_globals", "install, key, value", "itb"},
    {"install_users", "id, install", "ii"},
    {"install_users_user", "user, key, value", "itb"},
};

// The longest value or row the store reads or keeps: far above any saved
// game, and a file that holds more is damaged.
const int kMaxValueBytes = 32 << 20;

// A connection on a file whose schema anybody may have written: its views
// and triggers do not run, its schema is not trusted, and no value is
// longer than kMaxValueBytes. A read of it also ends early on a quit signal
// (start-up must not outlast one); a commit does not, since the quit path
// itself commits.
void UseAsData(sqlite3* db, bool stopOnQuitSignal) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
  if (stopOnQuitSignal) {
    sqlite3_progress_handler(db, 10000, [](void*) { return host::QuitSignalPending() ? 1 : 0; }, nullptr);
  }
}

bool IsDamage(int code) {
  code &= 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_ERROR || code == SQLITE_FORMAT ||
         code == SQLITE_TOOBIG;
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
  void Reset() {
    if (!mStatement) return;
    sqlite3_reset(mStatement);
    sqlite3_clear_bindings(mStatement);
  }
  // Binds this row's columns as the other statement's parameters, each of
  // the kind given ('i', 't', 'b'); false when one is of another kind.
  bool BindRow(TStatement* to, const char* kinds) {
    for (int i = 0; kinds[i]; ++i) {
      const int type = sqlite3_column_type(mStatement, i);
      if (kinds[i] == 'i') {
        if (type != SQLITE_INTEGER) return false;
        to->Bind(i + 1, Int(i));
      } else if (kinds[i] == 't') {
        if (type != SQLITE_TEXT) return false;
        const std::string text = Text(i);
        to->Bind(i + 1, str(text.c_str(), static_cast<int>(text.size())));
      } else {
        if (type != SQLITE_BLOB && type != SQLITE_TEXT) return false;
        to->BindBlob(i + 1, Blob(i), Bytes(i));
      }
    }
    return true;
  }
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
  if (!Load(nativePath)) {
    Trace(str::Printf("TPrefsDB: cannot use the preferences file \"%s\"; preferences last for this run only.",
                      nativePath.c_str()));
    mPath = str();
    OpenMemory();
    PrepareSchema();
  }
  mFileBacked = mPath.ByteLength() > 0;
  mChangesCommitted = mDb ? sqlite3_total_changes(mDb) : 0;
  mInstallKey = GetInstallKey();
  // "lastkey" holds the key as plain bytes with a NUL, not enciphered.
  const std::vector<unsigned char> lastKey = StoB(mInstallKey);
  TStatement last(mDb, "INSERT OR REPLACE INTO metaglobals(key, value) VALUES('lastkey', ?)");
  last.BindBlob(1, lastKey.data(), static_cast<int>(lastKey.size()));
  last.Step();
  // A new installation's row is committed at once, as its first state.
  if (SelectInstall() && mWritable) Commit();
}

TPrefsDBData::~TPrefsDBData() {
  if (mWritable) Commit();
  Close();
}

bool TPrefsDBData::OpenMemory() {
  Close();
  if (sqlite3_open_v2(":memory:", &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
    // No value is kept that the next start would not read.
    sqlite3_limit(mDb, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    return true;
  }
  Close();
  return false;
}

// The values live in memory and the file only ever holds committed states:
// a commit that fails leaves the file as it was and this run's values
// intact, and a file that does not exist yet is made by the first commit.
bool TPrefsDBData::Load(const str& path) {
  if (path.ByteLength() == 0 || !OpenMemory()) return false;
  mPath = path;
  if (access(path.c_str(), F_OK) != 0) return PrepareSchema() == SQLITE_OK;
  sqlite3* file = nullptr;
  int code = PrepareSchema();
  if (code == SQLITE_OK) code = sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READWRITE, nullptr);
  if (code == SQLITE_OK) {
    UseAsData(file, true);
    sqlite3_busy_timeout(file, 2000);
    code = CopyRows(file);
  }
  sqlite3_close_v2(file);
  if (code == SQLITE_OK) return true;
  if (!IsDamage(code)) return false;
  // Keep the damaged file for the player instead of writing over it.
  const str aside = SetAsideDamagedFile(path);
  if (aside.ByteLength() == 0) return false;
  mSetAside = true;
  mSetAsidePath = aside;
  Trace(str::Printf("TPrefsDB: the preferences file was damaged; it is kept as \"%s\" and a new one started.",
                    aside.c_str()));
  return OpenMemory() && PrepareSchema() == SQLITE_OK;
}

int TPrefsDBData::Copy(sqlite3* from, sqlite3* to) {
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (!backup) return sqlite3_extended_errcode(to);
  const int step = sqlite3_backup_step(backup, -1);
  const int finish = sqlite3_backup_finish(backup);
  if (step != SQLITE_DONE) return step;
  return finish;
}

int TPrefsDBData::PrepareSchema() {
  char* message = nullptr;
  const int code = sqlite3_exec(mDb, kSchema, nullptr, nullptr, &message);
  sqlite3_free(message);
  return code;
}

namespace {

// The objects of a database's schema, one entry each (type, name, table and
// text), sorted. Reading them evaluates nothing of the schema.
int ReadSchema(sqlite3* db, std::vector<std::string>* objects) {
  TStatement rows(db, "SELECT type, name, tbl_name, sql FROM sqlite_master");
  while (rows.Step()) objects->push_back(rows.Text(0) + " \"" + rows.Text(1) + "\" " + rows.Text(2) + " " + rows.Text(3));
  if (!rows.Done()) return rows.Code() == SQLITE_OK ? SQLITE_ERROR : rows.Code();
  std::sort(objects->begin(), objects->end());
  return SQLITE_OK;
}

// "type \"name\"" of each entry, but for the indexes SQLite makes itself,
// which follow their tables.
std::vector<std::string> Names(const std::vector<std::string>& objects) {
  std::vector<std::string> names;
  for (const std::string& object : objects) {
    if (object.find("\"sqlite_autoindex_") != std::string::npos) continue;
    names.push_back(object.substr(0, object.find("\" ", object.find('"') + 1) + 1));
  }
  return names;
}

// How the file's schema differs from the game's, for the log.
std::string Differences(const std::vector<std::string>& found, const std::vector<std::string>& own) {
  std::vector<std::string> extra, missing;
  std::set_difference(found.begin(), found.end(), own.begin(), own.end(), std::back_inserter(extra));
  std::set_difference(own.begin(), own.end(), found.begin(), found.end(), std::back_inserter(missing));
  const std::vector<std::string> extraNames = Names(extra), missingNames = Names(missing);
  std::string list;
  for (const std::string& name : extraNames) {
    const bool changed = std::find(missingNames.begin(), missingNames.end(), name) != missingNames.end();
    list += (list.empty() ? "" : ", ") + name + (changed ? " of another form" : "");
  }
  for (const std::string& name : missingNames) {
    if (std::find(extraNames.begin(), extraNames.end(), name) == extraNames.end())
      list += (list.empty() ? "without " : ", without ") + name;
  }
  return list;
}

}  // namespace

int TPrefsDBData::CopyRows(sqlite3* file) {
  std::vector<std::string> own, found;
  int code = ReadSchema(mDb, &own);
  // A file that is not a database, or one whose schema is damaged, fails here.
  if (code == SQLITE_OK) code = ReadSchema(file, &found);
  if (code != SQLITE_OK) return code;
  // An empty database (a file of no bytes) holds nothing.
  if (found.empty()) return SQLITE_OK;
  // Mends: a CHECK or a generated column of a crafted file ran for every row
  // it read (minutes at each start, values of any size). Only the game's own
  // schema is read; any other file is damaged.
  if (found != own) {
    Trace(str::Printf("TPrefsDB: the preferences file is not of the game's layout (%s).",
                      Differences(found, own).c_str()));
    return SQLITE_FORMAT;
  }
  {
    // Pages and records only: the game's schema has no expression to run.
    TStatement check(file, "PRAGMA quick_check");
    if (!check.Ok()) return check.Code();
    if (!check.Step()) return check.Code() == SQLITE_DONE ? SQLITE_CORRUPT : check.Code();
    if (check.Text(0) != "ok") return SQLITE_CORRUPT;
  }
  int dropped = 0;
  for (const TTableLayout& table : kTables) {
    TStatement read(file, str::Printf("SELECT %s FROM %s", table.columns, table.name).c_str());
    if (!read.Ok()) return read.Code();
    const int columns = static_cast<int>(std::strlen(table.kinds));
    std::string marks = "?";
    for (int i = 1; i < columns; ++i) marks += ", ?";
    TStatement write(mDb, str::Printf("INSERT OR IGNORE INTO %s(%s) VALUES(%s)", table.name, table.columns,
                                      marks.c_str()).c_str());
    if (!write.Ok()) return write.Code();
    while (read.Step()) {
      if (!read.BindRow(&write, table.kinds)) {
        ++dropped;
        continue;
      }
      write.Step();
      if (!write.Done()) {
        if (write.Code() != SQLITE_CONSTRAINT) return write.Code();
        ++dropped;
      } else if (sqlite3_changes(mDb) == 0) {
        ++dropped;  // a second row of the same key
      }
      write.Reset();
    }
    // A value longer than any the game keeps ends the read here.
    if (!read.Done()) return read.Code();
  }
  if (dropped > 0) {
    Trace(str::Printf("TPrefsDB: %d rows of the preferences file do not fit the game's tables; they are left out.",
                      dropped));
  }
  return SQLITE_OK;
}

void TPrefsDBData::Close() {
  if (mDb) sqlite3_close_v2(mDb);
  mDb = nullptr;
  CloseFile();
}

void TPrefsDBData::CloseFile() {
  if (mFile) sqlite3_close_v2(mFile);
  mFile = nullptr;
}

void TPrefsDBData::ReportFailure(const char* what, sqlite3* db) {
  if (mReported) return;
  mReported = true;
  mFailure = db ? str(sqlite3_errmsg(db)) : str("no storage");
  // The system's reason (a read-only folder, a full disk) says more than
  // SQLite's own text. SQLite's errno is that of its last try (a read-only
  // open after a read-write one failed), and it keeps none for a short
  // write.
  int error = WriteAccessError();
  if (error == 0 && db) error = sqlite3_system_errno(db);
  if (error == 0 && db && (sqlite3_errcode(db) & 0xff) == SQLITE_FULL) error = ENOSPC;
  if (error != 0) mFailure = str(std::strerror(error));
  Trace(str::Printf("TPrefsDB: could not %s the preferences (%s).", what, mFailure.c_str()));
}

int TPrefsDBData::WriteAccessError() const {
  if (mPath.ByteLength() == 0) return 0;
  std::string target = mPath.c_str();
  if (access(target.c_str(), F_OK) != 0) {
    const size_t slash = target.rfind('/');
    target = slash == std::string::npos ? std::string(".") : target.substr(0, std::max<size_t>(slash, 1));
  }
  return access(target.c_str(), W_OK) == 0 ? 0 : errno;
}

str TPrefsDBData::GetInstallKey() {
  str key;
  TFile file;
  if (file.Open(str("install.txt"), kFileRead)) {
    // The key is one short line: at most 4 KiB is read, so a stray large file is not loaded whole.
    const int size = static_cast<int>(std::min<int64_t>(file.Size(), 4096));
    if (size <= 0) {
      // An empty file keeps the key of the previous run, as stored.
      TStatement last(mDb, "SELECT value FROM metaglobals WHERE key = 'lastkey'");
      if (!last.Step()) return str("unknown");
      return BtoS(last.Blob(0), last.Bytes(0));
    }
    std::string contents(static_cast<size_t>(size), '\0');
    contents.resize(static_cast<size_t>(std::max(0, file.Read(&contents[0], size))));
    key = str(contents.c_str());
  } else {
    key = TPlatform::GetSetting("installkey", str());
    if (key.ByteLength() == 0) key = "unknown";
  }
  key.ToLower();
  return Encrypt(key);
}

// Returned by value, not in one shared buffer: a caller holding the last
// answer would see it overwritten by the next call.
str TPrefsDBData::Encrypt(const str& text) { return mCipher->EncryptString(text); }

std::vector<unsigned char> TPrefsDBData::StoB(const str& text) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
  return std::vector<unsigned char>(bytes, bytes + text.ByteLength() + 1);
}

str TPrefsDBData::BtoS(const void* bytes, int size) {
  if (!bytes || size <= 0) return str();
  const char* text = static_cast<const char*>(bytes);
  return str(text, static_cast<int>(strnlen(text, static_cast<size_t>(size))));
}

bool TPrefsDBData::SelectInstall() {
  bool added = false;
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
    added = mInstall != 0;
  }
  TStatement users(mDb, "SELECT id FROM install_users WHERE install = ? ORDER BY id");
  users.Bind(1, mInstall);
  while (users.Step()) mUsers.push_back(users.Int(0));
  return added;
}

bool TPrefsDBData::Commit() {
  if (!mDb) return false;
  const int changes = sqlite3_total_changes(mDb);
  // Nothing new: the file holds this run's values unless they live in
  // memory only.
  if (changes == mChangesCommitted) return mFileBacked && mSaved;
  if (!mFileBacked) return false;
  const bool made = !mFile && access(mPath.c_str(), F_OK) != 0;
  if (!mFile && sqlite3_open_v2(mPath.c_str(), &mFile, SQLITE_OPEN_READWRITE | (made ? SQLITE_OPEN_CREATE : 0),
                                nullptr) != SQLITE_OK) {
    ReportFailure("save", mFile);
    CloseFile();
    if (made) RemoveMadeFile();
    mSaved = false;
    return false;
  }
  UseAsData(mFile, false);
  sqlite3_busy_timeout(mFile, 2000);
  if (mObserver) mObserver->BeforeCommit();
  mSaved = Copy(mDb, mFile) == SQLITE_OK;
  if (mSaved) {
    mChangesCommitted = changes;
  } else {
    ReportFailure("save", mFile);
    // Nothing could be written: no empty or partial file is left behind.
    if (made) {
      CloseFile();
      RemoveMadeFile();
    }
  }
  if (mObserver) mObserver->AfterCommit(mSaved);
  return mSaved;
}

void TPrefsDBData::RemoveMadeFile() {
  unlink(mPath.c_str());
  unlink((std::string(mPath.c_str()) + "-journal").c_str());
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
  return BtoS(out.data(), std::min(mCipher->GetLastLength(), size));
}

str TPrefsDBData::GetValue(const TView& view, const str& key, const str& defaultValue) {
  TStatement get(mDb, str::Printf("SELECT value FROM %s WHERE %s = ? AND key = ?", view.table, view.owner).c_str());
  get.Bind(1, view.id);
  get.Bind(2, key);
  if (!get.Step()) return defaultValue;
  return DecryptValue(get.Blob(0), get.Bytes(0));
}

bool TPrefsDBData::SetValue(const TView& view, const str& key, const str& value) {
  // The row, with its key, the cipher's last block and SQLite's header,
  // stays within what a read takes: a longer one set the whole file aside
  // as damaged at the next start.
  if (int64_t(value.ByteLength()) + key.ByteLength() > kMaxValueBytes - 256) {
    Trace(str::Printf("TPrefsDB: \"%s\" holds %d bytes, more than the preferences keep (%d); it is not stored.",
                      key.c_str(), value.ByteLength(), kMaxValueBytes - 256));
    return false;
  }
  const std::vector<unsigned char> bytes = EncryptValue(value);
  TStatement set(mDb, str::Printf("INSERT OR REPLACE INTO %s(%s, key, value) VALUES(?, ?, ?)", view.table,
                                  view.owner).c_str());
  set.Bind(1, view.id);
  set.Bind(2, key);
  set.BindBlob(3, bytes.data(), static_cast<int>(bytes.size()));
  set.Step();
  if (set.Done()) return true;
  ReportFailure("store", mDb);
  return false;
}

str TPrefsDBData::GetGlobal(const str& key, const str& defaultValue) {
  return GetValue(TView{"install_globals", "install", mInstall}, key, defaultValue);
}

bool TPrefsDBData::SetGlobal(const str& key, const str& value) {
  return SetValue(TView{"install_globals", "install", mInstall}, key, value);
}

str TPrefsDBData::GetUserValue(int n, const str& key, const str& defaultValue) {
  if (n < 0 || n >= GetUserCount()) return defaultValue;
  return GetValue(GetUserView(n), key, defaultValue);
}

TPrefsDBData::TView TPrefsDBData::GetUserView(int n) const {
  return TView{"install_users_user", "user", mUsers[static_cast<size_t>(n)]};
}

bool TPrefsDBData::SetUserValue(int n, const str& key, const str& value) {
  // Refused rather than making every user up to n: a stray index (a damaged
  // "curuser", a player deleted meanwhile) filled the profile list with
  // empty players, 100000 of them for the index 100000.
  if (n < 0 || n >= GetUserCount()) {
    if (!mRefusedReported)
      Trace(str::Printf("TPrefsDB: there is no user %d (of %d); \"%s\" is not stored.", n, GetUserCount(), key.c_str()));
    mRefusedReported = true;
    return false;
  }
  return SetValue(GetUserView(n), key, value);
}

int TPrefsDBData::AddUser() {
  TStatement add(mDb, "INSERT INTO install_users(install) VALUES(?)");
  add.Bind(1, mInstall);
  add.Step();
  if (!add.Done()) {
    ReportFailure("add a user to", mDb);
    return -1;
  }
  mUsers.push_back(sqlite3_last_insert_rowid(mDb));
  return GetUserCount() - 1;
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
}

}  // namespace LS50
