// The settings store on a scratch user folder: the preferences signature,
// profiles, game modes and the sound and cursor toggles.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "app/game_main.h"
#include "widgets/overlay_cursor.h"
#include "base/prefs_signature.h"
#include "base/settings.h"
#include "core/files/file_test_folder.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"

namespace {

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    LS50::TPlatform::GetSettingsMap().clear();
    LS50::TPlatform::SetSetting("encryptionkey", "HollowLntrnQ");
  }
  void TearDown() override {
    TSettings::Destroy();
    OverlayCursor::Destroy();
    LS50::TPlatform::GetSettingsMap().clear();
  }
  bool Exists(const char* relative) { return std::filesystem::exists(folders.Path(relative)); }
  qmtest::TTestFolders folders;
};

TEST_F(SettingsTest, SignatureTextIsTheFilesCrcInLowerCaseHex) {
  EXPECT_EQ("0", PrefsSignatureText());  // no file
  folders.Write("user/prefsdb.dat", "123456789");
  EXPECT_EQ("cbf43926", PrefsSignatureText());
  CCrc32Dynamic crc;
  uint32_t value = 0;
  EXPECT_FALSE(crc.FileCrc32("user:prefsdb.dat", value));  // no table yet
  EXPECT_EQ(0xFFFFFFFFu, value);
  crc.Init();
  EXPECT_TRUE(crc.FileCrc32("user:prefsdb.dat", value));
  EXPECT_EQ(0xCBF43926u, value);
  EXPECT_FALSE(crc.FileCrc32("user:missing.dat", value));
  EXPECT_EQ(0u, value);
}

TEST_F(SettingsTest, VerifyKeepsOnlyASignedUnchangedDatabase) {
  const struct {
    const char* name;
    bool sign;
    const char* changeAfterSigning;  // null: none
    bool verified, kept;
  } cases[] = {{"signed", true, nullptr, true, true},
               {"changed after signing", true, "X", false, false},
               {"never signed", false, nullptr, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folders.Path("user/vantorgames.dat"));
    std::filesystem::remove(folders.Path("user/prefsdb.dat.damaged"));
    folders.Write("user/prefsdb.dat", "the database");
    if (c.sign) {
      EXPECT_TRUE(TSettings::SaveAndSign());
    }
    if (c.changeAfterSigning) folders.Write("user/prefsdb.dat", std::string("the database") + c.changeAfterSigning);
    EXPECT_EQ(c.verified, TSettings::VerifySignature());
    EXPECT_EQ(c.kept, Exists("user/prefsdb.dat"));
    // A refused file is kept aside for the player, never deleted.
    EXPECT_EQ(!c.kept, Exists("user/prefsdb.dat.damaged"));
  }
  // A first start: neither file, no corruption.
  std::filesystem::remove(folders.Path("user/vantorgames.dat"));
  EXPECT_TRUE(TSettings::VerifySignature());
}

TEST_F(SettingsTest, AChangedDatabaseIsDroppedAtTheNextStartWithTheCorruptionFlag) {
  TSettings::Create();
  TSettings::Instance()->CreateNewUser("Ann");
  TSettings::Destroy();
  TSettings::Create();
  EXPECT_FALSE(gPrefsCorrupted);
  EXPECT_EQ(1, TSettings::Instance()->GetNumUsers());
  TSettings::Destroy();
  std::string bytes = folders.ReadNative("user/prefsdb.dat");
  bytes[bytes.size() / 2] ^= 0x20;
  folders.Write("user/prefsdb.dat", bytes);
  TSettings::Create();
  EXPECT_TRUE(gPrefsCorrupted);
  EXPECT_EQ(0, TSettings::Instance()->GetNumUsers());
}

TEST_F(SettingsTest, ProfilesAreMadeSelectedRenamedAndDeleted) {
  TSettings::Create();
  TSettings& s = *TSettings::Instance();
  EXPECT_EQ(-1, s.GetCurrentUserIndex());
  for (const char* name : {"Ann", "Bob", "Cy"}) s.CreateNewUser(name);
  EXPECT_EQ(3, s.GetNumUsers());
  EXPECT_EQ(2, s.GetCurrentUserIndex());
  EXPECT_EQ("Cy", s.GetCurrentUserName());
  EXPECT_EQ("no", s.GetPrefs()->GetStr("punished", "", 2));
  EXPECT_EQ(810, s.GetPrefs()->GetInt("musiclevel", 0, 2));
  EXPECT_TRUE(s.IsNameInUse("bOB"));
  EXPECT_FALSE(s.IsNameInUse("Bo"));
  s.ChangeCurrentUserName("Cyd");
  EXPECT_EQ("Cyd", s.GetUserName(2));
  // An index at the count changes nothing and signs nothing.
  std::filesystem::remove(folders.Path("user/vantorgames.dat"));
  s.SetCurrentUser(3);
  EXPECT_EQ(2, s.GetCurrentUserIndex());
  EXPECT_FALSE(Exists("user/vantorgames.dat"));
  // Deleting profile 0 of three selects the last of the two left.
  s.DeleteUser(0);
  EXPECT_EQ(2, s.GetNumUsers());
  EXPECT_EQ(1, s.GetCurrentUserIndex());
  EXPECT_EQ("Cyd", s.GetCurrentUserName());
  EXPECT_TRUE(Exists("user/vantorgames.dat"));
  s.DeleteUser(1);
  s.DeleteUser(0);
  EXPECT_EQ(0, s.GetNumUsers());
  EXPECT_EQ(-1, s.GetCurrentUserIndex());
}

TEST_F(SettingsTest, GameModesTogglesAndNames) {
  TSettings::Create();
  TSettings& s = *TSettings::Instance();
  s.CreateNewUser("Ann");
  s.SetCurrentGameMode(1);
  s.SetCurrentGameMode(2);
  EXPECT_EQ(1, s.GetCurrentGameModeIndex());
  EXPECT_EQ(0, s.GetGameMode());
  s.SetGameMode();
  EXPECT_EQ(1, s.GetGameMode());
  EXPECT_EQ("larkspin_gamemode2", s.GetQMGameModeName(1));
  EXPECT_EQ("", s.GetQMGameModeName(2));
  EXPECT_EQ("larkspin_medal1", s.GetQMMedalName(0));
  // Muting twice restores the stored choice.
  s.ToggleSoundMute();
  EXPECT_EQ(1, s.GetPrefs()->GetInt("soundoff", -1, 0));
  s.ToggleSoundMute();
  EXPECT_EQ(0, s.GetPrefs()->GetInt("soundoff", -1, 0));
  s.ToggleSystemCursor();
  EXPECT_TRUE(OverlayCursor::Instance()->IsSystemCursorMode());
  s.ToggleSystemCursor();
  EXPECT_FALSE(OverlayCursor::Instance()->IsSystemCursorMode());
}

// The toggles read a stored flag that a player's file may hold any number
// in: anything but 0 is on, as the start applies it, and a toggle turns it
// off (the count at INT_MAX overflowed; 2 stayed on for ever).
TEST_F(SettingsTest, TogglesTurnOffAnyStoredNumberButZero) {
  TSettings::Create();
  TSettings& s = *TSettings::Instance();
  s.CreateNewUser("Ann");
  for (const char* stored : {"2147483647", "2", "-1", "99999999999"}) {
    SCOPED_TRACE(stored);
    s.GetPrefs()->SetStr("soundoff", stored, 0, false);
    s.GetPrefs()->SetStr("systemcursor", stored, 0, false);
    s.ToggleSoundMute();
    s.ToggleSystemCursor();
    EXPECT_EQ(0, s.GetPrefs()->GetInt("soundoff", -1, 0));
    EXPECT_EQ(0, s.GetPrefs()->GetInt("systemcursor", -1, 0));
    EXPECT_FALSE(OverlayCursor::Instance()->IsSystemCursorMode());
    s.ToggleSoundMute();
    EXPECT_EQ(1, s.GetPrefs()->GetInt("soundoff", -1, 0));
  }
}

}  // namespace

namespace {

// The shutdown callback with no profile left removes the preferences and
// their signature.
TEST_F(SettingsTest, ShutdownWithoutProfilesDeletesThePreferenceFiles) {
  TSettings::Create();
  TSettings::Instance()->CreateNewUser("Ann");
  TSettings::Instance()->DeleteUser(0);
  EXPECT_TRUE(Exists("user/prefsdb.dat"));
  game_main::GameShutdown();
  EXPECT_EQ(nullptr, TSettings::Instance());
  EXPECT_FALSE(Exists("user/prefsdb.dat"));
  EXPECT_FALSE(Exists("user/vantorgames.dat"));
  // With a profile both stay, signed.
  TSettings::Create();
  TSettings::Instance()->CreateNewUser("Bob");
  game_main::GameShutdown();
  EXPECT_TRUE(Exists("user/prefsdb.dat"));
  EXPECT_TRUE(Exists("user/vantorgames.dat"));
  EXPECT_TRUE(TSettings::VerifySignature());
}

}  // namespace

namespace {

// A commit that a crash cut short: after the commit and before its
// signature (the marker tells it from an outside edit), or in the middle of
// the commit (SQLite's journal rolls it back before the check).
TEST_F(SettingsTest, ACommitCutShortByACrashKeepsTheProfiles) {
  TSettings::Create();
  TSettings::Instance()->CreateNewUser("Ann");
  TSettings::Destroy();
  // Committed, not signed: the marker, then a commit by a store that does
  // not sign.
  PrefsCommitSigner()->BeforeCommit();
  {
    LS50::TPrefsDB prefs(true);
    prefs.SetStr("name", "Bob", prefs.AddUser(false), true);
  }
  TSettings::Create();
  EXPECT_FALSE(gPrefsCorrupted);
  EXPECT_EQ(2, TSettings::Instance()->GetNumUsers());
  EXPECT_FALSE(Exists("user/vantorgames.dat.pending"));
  TSettings::Destroy();

  // Cut in the middle: a child process writes pages into the file past a
  // small cache and dies before its commit, leaving a hot journal.
  const LS50::str signedText = PrefsSignatureText();
  const std::string path = folders.Path("user/prefsdb.dat");
  const pid_t child = fork();
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA cache_size=1; BEGIN; CREATE TABLE filler(x BLOB);", nullptr, nullptr, nullptr);
    for (int i = 0; i < 64; ++i)
      sqlite3_exec(db, "INSERT INTO filler VALUES(zeroblob(4000))", nullptr, nullptr, nullptr);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(Exists("user/prefsdb.dat-journal"));
  ASSERT_NE(signedText, PrefsSignatureText());  // the bytes on disk changed
  TSettings::Create();
  EXPECT_FALSE(gPrefsCorrupted);
  EXPECT_EQ(2, TSettings::Instance()->GetNumUsers());
  TSettings::Destroy();

  // The same kind of change without the marker is an outside edit.
  {
    LS50::TPrefsDB prefs(true);
    prefs.SetStr("name", "Cy", prefs.AddUser(false), true);
  }
  TSettings::Create();
  EXPECT_TRUE(gPrefsCorrupted);
  EXPECT_EQ(0, TSettings::Instance()->GetNumUsers());
  EXPECT_TRUE(Exists("user/prefsdb.dat.damaged"));
}

// A full disk: every write that would grow a file fails (a file-size
// limit of 0 bytes stands in for it). Nothing empty is left for the next
// start to trust, and that start keeps the profile saved before.
TEST_F(SettingsTest, AFullDiskLeavesNoEmptyFileAndTheNextStartKeepsTheProfile) {
  TSettings::Create();
  TSettings::Instance()->CreateNewUser("Ann");
  const std::string signature = folders.ReadNative("user/vantorgames.dat");
  ASSERT_FALSE(signature.empty());
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit full = before;
  full.rlim_cur = 0;
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &full));
  TSettings::Instance()->CreateNewUser("Bob");
  EXPECT_FALSE(TSettings::SaveAndSign());
  LS50::TPlatform::InstallSystemCursorFile();
  TSettings::Destroy();
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);

  EXPECT_EQ(signature, folders.ReadNative("user/vantorgames.dat"));
  EXPECT_FALSE(Exists("user/__systemcursor__.png"));
  for (const auto& entry : std::filesystem::directory_iterator(folders.Path("user")))
    EXPECT_NE(".new", entry.path().extension().string()) << entry.path();
  TSettings::Create();
  EXPECT_FALSE(gPrefsCorrupted);
  ASSERT_EQ(1, TSettings::Instance()->GetNumUsers());
  EXPECT_EQ("Ann", TSettings::Instance()->GetUserName(0));
  // The cursor image needs no room: it is held in the program.
  EXPECT_TRUE(LS50::TFile::Exists("__systemcursor__.png"));
}

}  // namespace

namespace {

// The file's commit count: SQLite's change counter in the header.
uint32_t CommitCount(const std::string& bytes) {
  if (bytes.size() < 28) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 24;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// A stored "curuser" outside the profiles makes no profile: one past the
// end (a deletion cut short before its choice of the next player) names
// the last one, any other stray value none.
TEST_F(SettingsTest, AStrayCurrentUserIsRepairedWithoutMakingProfiles) {
  const struct {
    int profiles, stored, current;
  } cases[] = {{2, 100000, -1}, {2, 2, 1}, {1, 1, 0}, {0, 0, -1}, {2, -7, -1}, {2, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.profiles << " profiles, curuser " << c.stored);
    std::filesystem::remove(folders.Path("user/prefsdb.dat"));
    std::filesystem::remove(folders.Path("user/vantorgames.dat"));
    {
      LS50::TPrefsDB prefs(true);
      for (int i = 0; i < c.profiles; ++i) prefs.SetStr("name", "P", prefs.AddUser(false), false);
      prefs.SetInt("curuser", c.stored, LS50::TPrefsDB::kGlobal, true);
    }
    TSettings::SaveAndSign();
    TSettings::Create();
    TSettings& s = *TSettings::Instance();
    s.Apply();
    EXPECT_FALSE(gPrefsCorrupted);
    EXPECT_EQ(c.profiles, s.GetNumUsers());
    EXPECT_EQ(c.current, s.GetCurrentUserIndex());
    EXPECT_EQ(c.current, s.GetPrefs()->GetInt("curuser", -5, LS50::TPrefsDB::kGlobal));
    // Renaming with no current player names nobody.
    s.ChangeCurrentUserName("Z");
    EXPECT_EQ(c.profiles, s.GetNumUsers());
    TSettings::Destroy();
  }
}

// Every profile change reaches the file in one commit, so that a crash
// leaves a profile whole or absent, never with some of its keys.
TEST_F(SettingsTest, EachProfileChangeIsOneCommit) {
  TSettings::Create();
  TSettings& s = *TSettings::Instance();
  s.CreateNewUser("Ann");
  const struct {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"create", [&] { s.CreateNewUser("Bob"); }},
      {"rename", [&] { s.ChangeCurrentUserName("Bo"); }},
      {"select", [&] { s.SetCurrentUser(0); }},
      {"mute", [&] { s.ToggleSoundMute(); }},
      {"game mode", [&] { s.SetGameMode(); }},
      {"delete", [&] { s.DeleteUser(0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t before = CommitCount(folders.ReadNative("user/prefsdb.dat"));
    c.change();
    EXPECT_EQ(before + 1, CommitCount(folders.ReadNative("user/prefsdb.dat")));
  }
  EXPECT_EQ(1, s.GetNumUsers());
  EXPECT_EQ("Bo", s.GetUserName(0));
  EXPECT_EQ(0, s.GetCurrentUserIndex());
}

// Writes that fail past a file-size limit (SIGXFSZ ignored, as a full disk
// fails them).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &mBefore);
    mPrevious = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = mBefore;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &mBefore);
    std::signal(SIGXFSZ, mPrevious);
  }

 private:
  rlimit mBefore{};
  void (*mPrevious)(int) = nullptr;
};

// A database larger than the file-size limit: the run's commits fail, the
// old signature stays, and the next start keeps every profile and value
// (the commit cut short is rolled back, not taken for an outside edit).
TEST_F(SettingsTest, ADatabaseOverTheFileSizeLimitLosesNothingAtTheNextStart) {
  TSettings::Create();
  for (const char* name : {"Ann", "Bob", "Cy"}) TSettings::Instance()->CreateNewUser(name);
  TSettings::Instance()->GetPrefs()->SetStr("save.chapter1", std::string(60000, 's').c_str(), 2, false);
  ASSERT_TRUE(TSettings::SaveAndSign());
  TSettings::Destroy();
  const std::string signature = folders.ReadNative("user/vantorgames.dat");
  const auto size = std::filesystem::file_size(folders.Path("user/prefsdb.dat"));
  ASSERT_GT(size, 60000u);
  {
    FileSizeLimit limit(size / 2);
    TSettings::Create();
    EXPECT_FALSE(gPrefsCorrupted);
    TSettings::Instance()->Apply();
    TSettings::Instance()->GetPrefs()->SetStr("save.chapter1", std::string(61000, 't').c_str(), 2, false);
    EXPECT_FALSE(TSettings::SaveAndSign());
    // The run goes on with its values.
    EXPECT_EQ(61000, TSettings::Instance()->GetPrefs()->GetStr("save.chapter1", "", 2).ByteLength());
    TSettings::Destroy();
  }
  EXPECT_EQ(signature, folders.ReadNative("user/vantorgames.dat"));
  TSettings::Create();
  EXPECT_FALSE(gPrefsCorrupted);
  EXPECT_FALSE(Exists("user/prefsdb.dat.damaged"));
  ASSERT_EQ(3, TSettings::Instance()->GetNumUsers());
  EXPECT_EQ("Cy", TSettings::Instance()->GetUserName(2));
  EXPECT_EQ(60000, TSettings::Instance()->GetPrefs()->GetStr("save.chapter1", "", 2).ByteLength());
}

// Nothing could be written before the first start ends: no file is left,
// empty or not, for the next start to distrust.
TEST_F(SettingsTest, AFullDiskAtTheFirstStartLeavesNoFile) {
  {
    FileSizeLimit limit(0);
    TSettings::Create();
    TSettings::Instance()->Apply();
    TSettings::Instance()->CreateNewUser("Ann");
    EXPECT_FALSE(TSettings::SaveAndSign());
    EXPECT_EQ(1, TSettings::Instance()->GetNumUsers());
    TSettings::Destroy();
  }
  for (const auto& entry : std::filesystem::directory_iterator(folders.Path("user")))
    ADD_FAILURE() << "left behind: " << entry.path();
  TSettings::Create();
  EXPECT_FALSE(gPrefsCorrupted);
  EXPECT_EQ(0, TSettings::Instance()->GetNumUsers());
}

}  // namespace
