// Preferences database: users, the current user's cache, installations,
// commits, the stored form of values and damaged files.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>

#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "core/files/file_test_folder.h"

namespace {

using LS50::str;
using LS50::TPrefsDB;

class PrefsDB : public ::testing::Test {
 protected:
  void SetUp() override {
    LS50::TPlatform::GetSettingsMap().clear();
    LS50::TPlatform::SetSetting("encryptionkey", "prefs-test-key");
  }
  void TearDown() override { LS50::TPlatform::GetSettingsMap().clear(); }

  std::unique_ptr<TPrefsDB> Open(bool writable = true) { return std::make_unique<TPrefsDB>(writable); }
  std::string DbPath() const { return folders.Path("user/prefsdb.dat"); }

  // Stored value sizes by key, read straight from the file.
  std::map<std::string, int> StoredSizes(const char* table) {
    std::map<std::string, int> sizes;
    sqlite3* db = nullptr;
    sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, (std::string("SELECT key, value FROM ") + table).c_str(), -1, &statement, nullptr);
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
      const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      const std::string value(static_cast<const char*>(sqlite3_column_blob(statement, 1)),
                              static_cast<size_t>(sqlite3_column_bytes(statement, 1)));
      EXPECT_EQ(std::string::npos, value.find("visible")) << "stored in clear: " << key;
      sizes[key] = static_cast<int>(value.size());
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return sizes;
  }

  // The installations the file holds.
  int InstallRows() {
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM install", -1, &statement, nullptr);
      if (statement && sqlite3_step(statement) == SQLITE_ROW) rows = sqlite3_column_int(statement, 0);
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
  }

  qmtest::TTestFolders folders;
};

TEST_F(PrefsDB, GlobalsWithoutCurrentUserPersistOnlyAfterCommit) {
  {
    auto db = Open();
    EXPECT_EQ(str("dflt"), db->GetStr("volume", "dflt", TPrefsDB::kCurrentUser));
    db->SetStr("volume", "80", TPrefsDB::kCurrentUser, true);  // no current user: a global
    EXPECT_EQ(str("80"), db->GetStr("volume", "", TPrefsDB::kGlobal));
    EXPECT_EQ(0, db->GetUserCount());
  }
  {
    auto reader = Open(false);  // never commits
    EXPECT_EQ(80, reader->GetInt("volume", 0, TPrefsDB::kGlobal));
    reader->SetStr("volume", "10", TPrefsDB::kGlobal, true);
    EXPECT_EQ(str("10"), reader->GetStr("volume", "", TPrefsDB::kGlobal));
  }
  EXPECT_EQ(str("80"), Open()->GetStr("volume", "", TPrefsDB::kGlobal));
}

// Global reads are kept after the first; a write is seen by the next read,
// and a missing key answers each caller with its own default.
TEST_F(PrefsDB, GlobalReadsFollowWrites) {
  auto db = Open();
  EXPECT_EQ(str("a"), db->GetStr("missing", "a", TPrefsDB::kGlobal));
  EXPECT_EQ(str("b"), db->GetStr("missing", "b", TPrefsDB::kGlobal));
  db->SetStr("missing", "set", TPrefsDB::kGlobal, false);
  EXPECT_EQ(str("set"), db->GetStr("missing", "b", TPrefsDB::kGlobal));
  db->SetStr("missing", "", TPrefsDB::kGlobal, true);  // read back as storage reads it
  EXPECT_EQ(db->GetStr("missing", "b", TPrefsDB::kGlobal), Open(false)->GetStr("missing", "b", TPrefsDB::kGlobal));
}

// A number the caller counts on or indexes with is range-checked when read:
// what lies outside gives the default, with one line.
TEST_F(PrefsDB, NumbersCountedOnAreRangeChecked) {
  const struct {
    const char* stored;
    int read;
  } cases[] = {{"2147483647", 5}, {"99999999999", 5}, {"-1", 5}, {"0", 0}, {"1000", 1000}, {"1001", 5}, {"runs", 0}};
  auto db = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    db->SetStr("runs", c.stored, TPrefsDB::kGlobal, false);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(c.read, db->GetIntWithin("runs", 5, 0, 1000, TPrefsDB::kGlobal));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.read == 5, log.find("TPrefsDB: the stored \"runs\" ") != std::string::npos) << log;
  }
  EXPECT_EQ(5, db->GetIntWithin("missing", 5, 0, 1000, TPrefsDB::kGlobal));
}

TEST_F(PrefsDB, CurrentUserCacheAndCurUserSwitch) {
  auto db = Open();
  db->AddUser(false);
  db->AddUser(false);
  db->SetStr("name", "Ada", 0, false);
  db->SetStr("name", "Bo", 1, false);
  db->SetInt("curuser", 0, TPrefsDB::kGlobal, false);
  EXPECT_EQ(str("Ada"), db->GetStr("name", "", TPrefsDB::kCurrentUser));
  // A missing key's default is cached for the current user.
  EXPECT_EQ(5, db->GetInt("hints", 5, TPrefsDB::kCurrentUser));
  EXPECT_EQ(5, db->GetInt("hints", 7, TPrefsDB::kCurrentUser));
  EXPECT_EQ(5, db->GetInt("hints", 7, 0));  // id of the current user: same cache
  EXPECT_EQ(7, db->GetInt("hints", 7, 1));  // other users are read, not cached
  // A global write makes the next access read "curuser" again.
  db->SetInt("curuser", 1, TPrefsDB::kGlobal, false);
  EXPECT_EQ(str("Bo"), db->GetStr("name", "", TPrefsDB::kCurrentUser));
  EXPECT_EQ(7, db->GetInt("hints", 7, TPrefsDB::kCurrentUser));
  db->SetStr("level", "3", TPrefsDB::kCurrentUser, false);
  EXPECT_EQ(str("3"), db->GetStr("level", "", 1));
  EXPECT_EQ(str(""), db->GetStr("level", "", 0));
  // A stored -2 means no current user.
  db->SetInt("curuser", -2, TPrefsDB::kGlobal, false);
  EXPECT_EQ(str("g"), db->GetStr("level", "g", TPrefsDB::kCurrentUser));
  // Ids below -2 are refused.
  db->SetStr("x", "y", -3, false);
  EXPECT_EQ(str("none"), db->GetStr("x", "none", -3));
}

// Users are only ever made by AddUser: a value for a user past the last
// is refused with one log line, whatever the index (making every user up
// to it filled the profile list with empty players).
TEST_F(PrefsDB, UsersAreAddedOneByOneAndMoveDownOnDelete) {
  {
    auto db = Open();
    ::testing::internal::CaptureStderr();
    for (int user : {0, 3, 100000}) db->SetStr("name", "stray", user, true);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(0, db->GetUserCount());
    EXPECT_NE(std::string::npos, log.find("TPrefsDB: there is no user 0 (of 0); \"name\" is not stored.")) << log;
    EXPECT_EQ(std::string::npos, log.find("no user 3")) << "one line only: " << log;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(i, db->AddUser(i == 3));
    db->SetStr("name", "first", 0, false);
    db->SetStr("name", "fourth", 3, true);
    EXPECT_EQ(4, db->GetUserCount());
    EXPECT_EQ(str("-"), db->GetStr("name", "-", 1));
    EXPECT_EQ(str("-"), db->GetStr("name", "-", 4));  // beyond the users: the default
    db->DeleteUser(0, true);
    db->DeleteUser(9, true);  // nothing
    EXPECT_EQ(3, db->GetUserCount());
    EXPECT_EQ(str("fourth"), db->GetStr("name", "", 2));
  }
  auto db = Open();
  EXPECT_EQ(3, db->GetUserCount());
  EXPECT_EQ(str("fourth"), db->GetStr("name", "", 2));
  EXPECT_EQ(str("-"), db->GetStr("name", "-", 0));
}

TEST_F(PrefsDB, AStoredCurrentUserPastTheUsersNamesNobody) {
  auto db = Open();
  db->AddUser(false);
  db->SetStr("name", "only", 0, true);
  db->SetInt("curuser", 100000, TPrefsDB::kGlobal, true);
  db->SetStr("level", "3", TPrefsDB::kCurrentUser, true);
  EXPECT_EQ(1, db->GetUserCount());
  // The write went to the globals, as with no current user.
  EXPECT_EQ(str("3"), db->GetStr("level", "", TPrefsDB::kGlobal));
  EXPECT_EQ(str("-"), db->GetStr("level", "-", 0));
  // A user added at the stored index becomes the current one.
  db->SetInt("curuser", 1, TPrefsDB::kGlobal, true);
  EXPECT_EQ(1, db->AddUser(false));
  db->SetStr("name", "second", 1, true);
  db->SetStr("level", "5", TPrefsDB::kCurrentUser, true);
  EXPECT_EQ(str("5"), db->GetStr("level", "", 1));
}

TEST_F(PrefsDB, ValuesAreEncipheredInWholeBlocks) {
  const struct {
    const char* key;
    const char* value;
    int stored;
  } cases[] = {{"empty", "", 8}, {"short", "visible", 8}, {"eight", "visible!", 16}, {"odd", "visible-and-long", 24}};
  {
    auto db = Open();
    for (const auto& c : cases) db->SetStr(c.key, c.value, TPrefsDB::kGlobal, false);
    db->SetStr("odd'); DROP TABLE install; --", "visible", TPrefsDB::kGlobal, true);
  }
  const auto sizes = StoredSizes("install_globals");
  auto db = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.stored, sizes.at(c.key));
    EXPECT_EQ(str(c.value), db->GetStr(c.key, "default", TPrefsDB::kGlobal));
  }
  EXPECT_EQ(str("visible"), db->GetStr("odd'); DROP TABLE install; --", "", TPrefsDB::kGlobal));
}

TEST_F(PrefsDB, InstallationsKeepApartAndEmptyInstallFileReusesLastKey) {
  folders.Write("assets/install.txt", "Alpha");
  LS50::TFile::BuildResourceMap();
  Open()->SetStr("who", "alpha", TPrefsDB::kGlobal, true);
  folders.Write("assets/install.txt", "BETA");
  Open()->SetStr("who", "beta", TPrefsDB::kGlobal, true);
  folders.Write("assets/install.txt", "");  // the last one opened
  EXPECT_EQ(str("beta"), Open()->GetStr("who", "", TPrefsDB::kGlobal));
  folders.Write("assets/install.txt", "alpha");  // lower-cased: the first one
  EXPECT_EQ(str("alpha"), Open()->GetStr("who", "", TPrefsDB::kGlobal));
  // Without the file the setting decides.
  std::filesystem::remove(folders.Path("assets/install.txt"));
  LS50::TFile::ClearResourceMap();
  LS50::TFile::BuildResourceMap();
  LS50::TPlatform::SetSetting("installkey", "Beta");
  EXPECT_EQ(str("beta"), Open()->GetStr("who", "", TPrefsDB::kGlobal));
  // A new installation reaches the file as soon as it is opened, before
  // any value of its own: a run cut short still leaves its row.
  EXPECT_EQ(2, InstallRows());
  LS50::TPlatform::SetSetting("installkey", "Gamma");
  const auto gamma = Open();
  EXPECT_EQ(3, InstallRows());
}

TEST_F(PrefsDB, DamagedFileIsKeptAsideAndANewOneStarts) {
  const std::string garbage(3000, 'Z');
  folders.Write("user/prefsdb.dat", garbage);
  ::testing::internal::CaptureStderr();
  {
    auto db = Open();
    db->AddUser(false);
    db->SetStr("name", "new", 0, true);
  }
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("damaged")) << log;
  EXPECT_EQ(garbage, folders.ReadNative("user/prefsdb.dat.damaged"));
  EXPECT_EQ(str("new"), Open()->GetStr("name", "", 0));
}

// Runs SQL on the file behind the store's back.
void Alter(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
  char* message = nullptr;
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql, nullptr, nullptr, &message)) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

std::string SchemaOf(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite_autoindex%' ORDER BY name", -1, &statement, nullptr);
  std::string schema;
  while (statement && sqlite3_step(statement) == SQLITE_ROW)
    schema += std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) + ";";
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return schema;
}

// A table of the game rebuilt with another definition, its rows kept.
#define REBUILT_USER_VALUES(definition, valueColumn)                                                              \
  "ALTER TABLE install_users_user RENAME TO kept; CREATE TABLE install_users_user(" definition "); INSERT INTO "   \
  "install_users_user(user, key, " valueColumn ") SELECT user, key, value FROM kept; DROP TABLE kept;"

// The file is data: it is read only when its schema is exactly the game's,
// so nothing of a crafted schema runs (a trigger, a CHECK the load's check
// evaluated for every row, a generated column that made a name of any
// size); any other file, and one with a value longer than the store keeps,
// is set aside and a new one started. Rows of the wrong kinds in the
// game's own tables are left out.
TEST_F(PrefsDB, OnlyTheGamesOwnSchemaIsReadAsData) {
  const struct {
    const char* name;
    const char* sql;
    const char* line;
    bool setAside;
  } cases[] = {
      {"endless trigger",
       "CREATE TRIGGER spin AFTER INSERT ON install_users_user BEGIN SELECT count(*) FROM (WITH RECURSIVE c(x) AS "
       "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c); END;",
       "TPrefsDB: the preferences file is not of the game's layout (trigger \"spin\").", true},
      {"wiping trigger, table and view",
       "CREATE TRIGGER wipe BEFORE INSERT ON install_users_user BEGIN DELETE FROM install_users_user WHERE user <> "
       "NEW.user; END; CREATE TABLE extra(x); CREATE VIEW peek AS SELECT * FROM extra;",
       "(table \"extra\", trigger \"wipe\", view \"peek\")", true},
      {"table made a view",
       "ALTER TABLE install_users_user RENAME TO kept; CREATE VIEW install_users_user AS WITH RECURSIVE c(x) AS "
       "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x AS user, 'k' AS key, x'00' AS value FROM c;",
       "TPrefsDB: the preferences file is not of the game's layout (", true},
      {"check constraint",
       REBUILT_USER_VALUES("user INTEGER NOT NULL, key TEXT NOT NULL, value BLOB NOT NULL CHECK(length(hex("
                           "randomblob(1000))) > 0), PRIMARY KEY(user, key)", "value"),
       "TPrefsDB: the preferences file is not of the game's layout (table \"install_users_user\" of another form).",
       true},
      {"generated column",
       REBUILT_USER_VALUES("user INTEGER NOT NULL, key TEXT NOT NULL, stored BLOB, value BLOB GENERATED ALWAYS AS "
                           "(stored || zeroblob(4000)), PRIMARY KEY(user, key)", "stored"),
       "TPrefsDB: the preferences file is not of the game's layout (table \"install_users_user\" of another form).",
       true},
      {"a game table missing", "DROP TABLE install_globals;",
       "TPrefsDB: the preferences file is not of the game's layout (without table \"install_globals\").", true},
      {"a value over 32 MiB", "UPDATE install_users_user SET value = zeroblob(33554440) WHERE key = 'name';",
       "TPrefsDB: the preferences file was damaged; it is kept as", true},
      {"rows of other kinds",
       "INSERT INTO metaglobals VALUES('seven', 7); INSERT INTO install_users_user VALUES('one', 'name', x'00');",
       "TPrefsDB: 2 rows of the preferences file do not fit the game's tables; they are left out.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(DbPath());
    std::filesystem::remove(DbPath() + ".damaged");
    {
      auto db = Open();
      for (const char* name : {"ann", "bob"}) db->SetStr("name", name, db->AddUser(false), true);
    }
    Alter(DbPath(), c.sql);
    ::testing::internal::CaptureStderr();
    {
      auto db = Open();
      while (db->GetUserCount() < 2) db->AddUser(false);  // a new store after one set aside
      EXPECT_EQ(str(c.setAside ? "" : "bob"), db->GetStr("name", "", 1));
      db->SetStr("name", "bea", 1, true);
      EXPECT_TRUE(db->Save());
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, log.find(c.line)) << log;
    EXPECT_EQ(c.setAside, std::filesystem::exists(DbPath() + ".damaged"));
    if (c.setAside) {
      EXPECT_NE(std::string::npos, log.find("TPrefsDB: the preferences file was damaged")) << log;
    }
    EXPECT_EQ("table install;table install_globals;table install_users;index install_users_by_install;"
              "table install_users_user;table metaglobals;table sqlite_sequence;",
              SchemaOf(DbPath()));
    auto db = Open();
    EXPECT_EQ(str("bea"), db->GetStr("name", "", 1));
    EXPECT_EQ(str(c.setAside ? "" : "ann"), db->GetStr("name", "", 0));
  }
}

// What the store would not read back at the next start is not stored.
TEST_F(PrefsDB, AValueLongerThanTheStoreKeepsIsRefused) {
  auto db = Open();
  db->AddUser(false);
  ASSERT_TRUE(db->SetStr("save", "kept", 0, true));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(db->SetStr("save", str(std::string(32 << 20, 'x').c_str()), 0, true));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("TPrefsDB: \"save\" holds 33554432 bytes, more than the preferences keep"))
      << log;
  EXPECT_EQ(str("kept"), db->GetStr("save", "", 0));
  EXPECT_EQ(str("kept"), Open()->GetStr("save", "", 0));
}

TEST_F(PrefsDB, WithoutUserFolderValuesLastForTheRun) {
  std::filesystem::remove_all(folders.Path("user"));
  std::filesystem::create_directories(folders.Path("user/prefsdb.dat/blocked"));  // a folder where the file goes
  ::testing::internal::CaptureStderr();
  auto db = Open();
  db->AddUser(false);
  db->SetStr("name", "kept", 0, true);
  EXPECT_EQ(str("kept"), db->GetStr("name", "", 0));
  EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("this run only"));
  // Nothing reached a file: the store says so.
  EXPECT_FALSE(db->Save());
}

TEST_F(PrefsDB, MissingKeyIsReportedAndDefaultKeyUsed) {
  LS50::TPlatform::SetSetting("encryptionkey", "");
  ::testing::internal::CaptureStderr();
  Open()->SetStr("a", "b", TPrefsDB::kGlobal, true);
  EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find(
                                   "ERROR: No encryption key set before TPrefsDB construction!"));
  EXPECT_EQ(str("b"), Open()->GetStr("a", "", TPrefsDB::kGlobal));
  // Another key deciphers other bytes.
  LS50::TPlatform::SetSetting("encryptionkey", "another-key");
  EXPECT_NE(str("b"), Open()->GetStr("a", "", TPrefsDB::kGlobal));
}

}  // namespace
