// Folders, URL opening, hardware address, machine id, key names, the test
// event script, the software rasteriser's threads, the session bus.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/services/platform.h"
#include "platform/game_callbacks.h"
#include "platform/host/folders.h"
#include "platform/host/hw_address.h"
#include "platform/host/open_url.h"
#include "platform/host/rasterizer_threads.h"
#include "platform/host/session_bus.h"
#include "platform/host/test_hooks.h"
#include "platform/machine_id.h"
#include "platform/platform_data.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// Most tests here walk a table, where a row holds an input and the result expected, and
// SCOPED_TRACE names the row that failed. Much of what they exercise is state of the whole
// process: environment variables, the umask, the working folder and the platform's settings map.
// So a test sets what it depends on before the call, and where later tests could be misled it sets
// that back. Files go into a folder of the test's own, made on construction and removed with its
// contents at the end of the scope.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/qm_host_XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempFolder() {
    // With an error code remove_all reports a failure instead of throwing, and an exception
    // leaving a destructor would end the program.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  std::string path;
};

// Gives the permission bits alone. A path that cannot be examined gives 0, so a missing folder
// fails a comparison with 0700 or 0755.
mode_t ModeOf(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// Two dots are refused even inside a name, as in "x..y", and so are control characters and 0x7F.
// Bytes above that pass, which lets UTF-8 names through.
TEST(Folders, SafeNames) {
  struct {
    const char* name;
    bool safe;
  } cases[] = {{"Hollow Lantern", true}, {"Vantor Games", true}, {"caf\xC3\xA9", true}, {"", false},
               {".", false}, {"..", false}, {"a/b", false}, {"/", false}, {"x..y", false},
               {"tab\there", false}, {"new\nline", false}, {"del\x7f", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.safe, LS50::host::IsSafeFolderName(c.name));
  }
}

TEST(Folders, MakeFoldersCreatesParentsWithModes) {
  TempFolder temp;
  // The umask takes bits away from the mode asked for; 022 leaves 0755 whole, so the modes below
  // do not depend on who runs the test.
  const mode_t old = umask(022);
  const std::string leaf = temp.path + "/a/b/c";
  EXPECT_TRUE(LS50::host::MakeFolders(leaf, 0755));
  EXPECT_EQ(0755u, ModeOf(leaf));
  // The mode given is for the last folder only; parents made on the way get 0700.
  EXPECT_EQ(0700u, ModeOf(temp.path + "/a"));
  EXPECT_TRUE(LS50::host::MakeFolders(leaf, 0700));  // exists: unchanged
  EXPECT_EQ(0755u, ModeOf(leaf));
  std::ofstream(temp.path + "/file") << "x";
  // Something that exists but is not a folder counts as a failure.
  EXPECT_FALSE(LS50::host::MakeFolders(temp.path + "/file", 0700));
  umask(old);
}

TEST(Folders, DesktopFromUserDirs) {
  TempFolder temp;
  setenv("HOME", temp.path.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (temp.path + "/cfg").c_str(), 1);
  // There is no user-dirs.dirs yet, so the answer is the fallback below HOME.
  EXPECT_EQ(temp.path + "/Desktop", LS50::host::GetDesktopFolder());
  fs::create_directories(temp.path + "/cfg");
  std::ofstream(temp.path + "/cfg/user-dirs.dirs") << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
  // Now the file names the folder, and its $HOME is replaced by the value set above.
  EXPECT_EQ(temp.path + "/Schreibtisch", LS50::host::GetDesktopFolder());
  unsetenv("XDG_CONFIG_HOME");
}

// Without store paths the user folder has the game's name alone and the common folder has the
// publisher above it; with them both lie under publisher and game. A name that will not do for a
// folder is replaced by a default, and the other name is kept.
TEST(Folders, PlatformDataMakesUserAndCommonFolders) {
  struct {
    const char* publisher;
    const char* game;
    bool store;
    const char* user;
    const char* common;
  } cases[] = {
      {"Vantor", "Lantern", false, "/Lantern", "/Vantor/Lantern"},
      {"Vantor", "Lantern", true, "/Vantor/Lantern/user", "/Vantor/Lantern/common"},
      {"../../etc", "Lantern", false, "/Lantern", "/Quillmark/Lantern"},
      {"Vantor", "..", false, "/Larkspin App", "/Vantor/Larkspin App"},
  };
  umask(022);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.publisher);
    TempFolder temp;
    setenv("XDG_DATA_HOME", temp.path.c_str(), 1);
    // Clears what the row before, or an earlier test, left in the shared map.
    LS50::TPlatform::GetSettingsMap().clear();
    LS50::TPlatform::SetSetting("publisher", c.publisher);
    LS50::TPlatform::SetSetting("gamename", c.game);
    LS50::TPlatform::SetSetting("usemacstorepaths", c.store ? "1" : "0");
    LS50::TPlatformData data(nullptr, nullptr, nullptr);
    EXPECT_EQ(temp.path + c.user, data.GetUserFolder().c_str());
    EXPECT_EQ(temp.path + c.common, data.GetCommonFolder().c_str());
    EXPECT_EQ(0700u, ModeOf(data.GetUserFolder().c_str()));
    EXPECT_EQ(0755u, ModeOf(data.GetCommonFolder().c_str()));
    // With store paths the desktop folder moves below the data folder too.
    if (c.store) {
      EXPECT_EQ(temp.path + "/Vantor/Lantern/desktop", data.GetDesktopFolder().c_str());
    }
  }
  LS50::TPlatform::GetSettingsMap().clear();
}

// The assets folder lies beside the program, and the program runs from
// that folder; a program path that cannot be read changes nothing.
TEST(Folders, AssetsBesideTheProgram) {
  TempFolder temp;
  const fs::path before = fs::current_path();
  const struct {
    std::string program;
    std::string folder;  // also the working folder after the call ("" unchanged)
  } cases[] = {
      {temp.path + "/hoagame", temp.path},
      {"/hoagame", "/"},
      {"", ""},
      {"hoagame", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    // The calls below move the process to the program's folder, so each row starts again from the
    // same place; otherwise a row that expects no change would be compared with the wrong folder.
    fs::current_path(before);
    EXPECT_EQ(c.folder, LS50::GetResourcesDirectoryOf(c.program.c_str()).c_str());
    const std::string assets = LS50::GetAssetsDirectoryOf(c.program.c_str()).c_str();
    // For "/hoagame" the folder is "/", so the text expected is "//assets".
    EXPECT_EQ(c.folder.empty() ? "" : c.folder + "/assets", assets);
    EXPECT_EQ(c.folder.empty() ? before : fs::path(c.folder), fs::current_path());
  }
  // Leaves the temporary folder before its destructor removes it.
  fs::current_path(before);
}

TEST(OpenUrl, OnlyWebAddressesAndExistingFiles) {
  TempFolder temp;
  // A space, a semicolon and a $(...) mean something to a shell, but here they are just part of
  // the name of a file that exists, so the text is accepted.
  const std::string file = temp.path + "/a file; $(touch x).txt";
  std::ofstream(file) << "x";
  struct {
    std::string text;
    bool ok;
  } cases[] = {{"http://example.test/", true},
               {"HTTPS://example.test/a?b=c&d=\"e\"", true},
               {file, true},
               {"javascript:alert(1)", false},
               {"ftp://example.test/", false},
               {"http://", false},
               {"http://a b", false},
               {"http://a\nb", false},
               {temp.path + "/missing", false},
               {"-h", false},
               {"", false}};
  // The scheme is matched in either case, a host must follow it, and a space or line break refuses
  // the address. A text that is no web address has to name an existing file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.ok, LS50::host::IsOpenableUrl(c.text));
  }
}

// Either case of hex digit and a trailing newline are accepted. An address of all zeros is refused
// although it is well formed.
TEST(MachineId, HardwareAddressTexts) {
  struct {
    const char* text;
    bool ok;
    uint8_t bytes[6];
  } cases[] = {{"00:11:22:33:44:55", true, {0, 0x11, 0x22, 0x33, 0x44, 0x55}},
               {"aa:BB:cc:dd:ee:ff\n", true, {0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}},
               {"00:00:00:00:00:00", false, {}},
               {"00:11:22", false, {}},
               {"", false, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    uint8_t bytes[6] = {};
    EXPECT_EQ(c.ok, LS50::host::ParseHardwareAddress(c.text, bytes));
    // On a refusal only the return value counts; the bytes are not looked at.
    if (c.ok) {
      EXPECT_EQ(0, std::memcmp(c.bytes, bytes, 6));
    }
  }
}

TEST(MachineId, IdentifierFromAddress) {
  // The function takes eight bytes, so the six of the address are followed by two zeros. The
  // identifier has two letters for each byte, 16 in all.
  const uint8_t address[8] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0, 0};
  EXPECT_EQ("QBSDQDWHQFFJWKDK", LS50::MakeComputerId(address));
  uint8_t failure[8];
  const uint32_t dead = 0xDEADBEEFu;
  // Copied in the machine's own byte order, so the bytes differ between little-endian and
  // big-endian machines; only the length of this identifier is checked.
  std::memcpy(failure, &dead, 4);
  std::memcpy(failure + 4, &dead, 4);
  const LS50::str id = LS50::MakeComputerId(failure);
  EXPECT_EQ(16, id.Length());
  EXPECT_EQ(LS50::MakeComputerId(), LS50::MakeComputerId());  // stable on one machine
  EXPECT_EQ(32, LS50::MakeUniqueId().Length());
}

// Function keys have negative codes counting up from F1 at -100, so F12 is -100 + 11 = -89. A code
// without a name of its own gives its character in UTF-8: 0xE9 becomes the two bytes C3 A9.
TEST(KeyNames, NamedAndCharacterCodes) {
  struct {
    int code;
    const char* name;
  } cases[] = {{13, "Enter"},   {27, "Escape"},     {9, "Tab"},       {127, "Backspace"}, {0xF700, "Up"},
               {0xF703, "Right"}, {0xF728, "Delete"}, {0xF72C, "PageUp"}, {0xFFFF, "Paste"}, {0xF748, "ShiftKey"},
               {-100, "F1"},    {-89, "F12"},       {65, "A"},        {0xE9, "\xC3\xA9"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.name, LS50::TPlatform::GetKeyName(c.code));
  }
}

// The option is found even inside an argument, as in "x--cheat:abc". One separator after it, "="
// or ":", is dropped and the rest is the code; with nothing after it the code is empty, which is
// not the same as unset.
TEST(CommandLine, JoinsArgumentsAndTakesTheCheatCode) {
  struct {
    std::vector<const char*> args;
    const char* line;
    const char* cheat;  // null: not set
  } cases[] = {
      {{"/opt/game/hoagame"}, "/opt/game/hoagame", nullptr},
      {{"hoagame", "-a", "b c"}, "hoagame -a b c", nullptr},
      {{"hoagame", "--cheat=XYZ"}, "hoagame --cheat=XYZ", "XYZ"},
      {{"hoagame", "x--cheat:abc"}, "hoagame x--cheat:abc", "abc"},
      {{"hoagame", "--cheat"}, "hoagame --cheat", ""},
      {{"hoagame", "--cheat="}, "hoagame --cheat=", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // JoinCommandLine stores the code in the shared settings, where it would otherwise still be
    // found by a row that expects none.
    LS50::TPlatform::GetSettingsMap().clear();
    std::vector<char*> argv;
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    EXPECT_EQ(c.line, LS50::JoinCommandLine(static_cast<int>(argv.size()), argv.data()));
    // The default tells a setting that is missing from one that is there but empty.
    const LS50::str cheat = LS50::TPlatform::GetSetting("cheatcode", "<none>");
    EXPECT_EQ(c.cheat ? c.cheat : "<none>", cheat);
  }
  LS50::TPlatform::GetSettingsMap().clear();
}

TEST(TestHooks, EventScripts) {
  std::vector<LS50::host::TScriptedEvent> events;
  // The blank before the second event is skipped, while the one inside "Left Alt" belongs to the
  // argument.
  ASSERT_TRUE(LS50::host::ParseEventScript(
      "100:move:10,20; 200:down:10,20,right;300:key:Left Alt;400:text:hi;2000:close;2100:skip:500;"
      "2200:await:/tmp/answer.txt",
      &events));
  ASSERT_EQ(7u, events.size());
  EXPECT_EQ(100u, events[0].atMs);
  EXPECT_EQ("move", events[0].kind);
  EXPECT_EQ(20.0f, events[0].y);
  // The third field of a press is optional and names the button.
  EXPECT_EQ("right", events[1].arg);
  EXPECT_EQ("Left Alt", events[2].arg);
  EXPECT_EQ("hi", events[3].arg);
  EXPECT_EQ("close", events[4].kind);
  EXPECT_EQ("500", events[5].arg);
  EXPECT_EQ("await", events[6].kind);
  EXPECT_EQ("/tmp/answer.txt", events[6].arg);
  // In turn: no time, a time that is no number, an unknown kind, a missing coordinate, a missing
  // argument, a skip with a unit after the number, and a file name left out.
  for (const char* bad :
       {"close", "x:close", "10:jump", "10:move:1", "10:key", "10:skip", "10:skip:5s", "10:await"}) {
    SCOPED_TRACE(bad);
    events.clear();
    EXPECT_FALSE(LS50::host::ParseEventScript(bad, &events));
  }
}

// A watched part is told once as it comes into view, again after it went
// or when its words change; its words are its own, not a text window's.
TEST(TestHooks, ShownPartsAreToldAsTheyComeIntoView) {
  const std::vector<std::string> prefixes = {"message.", "tip."};
  const std::string board = "window - 0,0 1024x768\n  part message.key 0,-40 600x86\n    says \"The key\"\n";
  // Its part matches neither prefix, so "Hello" must not be told, nor be taken for the words of
  // the board listed before it.
  const std::string text = "  window label 0,0 100x20\n    part text 0,0 90x20\n    says \"Hello\"\n";
  // Has no "says" line, so it is told without words.
  const std::string tip = "  part tip.bag 10,10 50x50\n";
  // Carries what was in view from one frame to the next. The rows therefore depend on their order:
  // the board is told again in the fifth only because the fourth had none.
  std::vector<std::string> shown;
  const struct {
    std::string tree, told;
  } frames[] = {
      {text, ""},
      {board + text, "qmtest: shown \"The key\" in message.key at 7 ms\n"},
      {"window - 0,0 1024x768\n  part message.key 0,-10 600x86\n    says \"The key\"\n" + text + tip,
       "qmtest: shown in tip.bag at 7 ms\n"},  // the board slid on: not told again
      {text + tip, ""},
      {board, "qmtest: shown \"The key\" in message.key at 7 ms\n"},  // it came back
      {"window - 0,0 1x1\n  part message.key 0,0 600x86\n    says \"The lock\"\n",
       "qmtest: shown \"The lock\" in message.key at 7 ms\n"},
  };
  for (const auto& frame : frames)
    EXPECT_EQ(frame.told, LS50::host::NewlyShownParts(frame.tree, prefixes, 7, &shown)) << frame.tree;
}

}  // namespace

// The driver reads the count once, when the first context is made; a
// count the player's environment names is kept.
TEST(RasterizerThreads, OneUnlessTheEnvironmentNamesACount) {
  // Null leaves the variable unset, so a count from the machine running the tests cannot be kept
  // in place of the 1 expected below.
  TScopedEnv threads("LP_NUM_THREADS", nullptr);
  LS50::host::LimitSoftwareRasterizerThreads();
  const char* chosen = std::getenv("LP_NUM_THREADS");
  ASSERT_NE(chosen, nullptr);
  EXPECT_STREQ(chosen, "1");
  threads.Set("7");
  LS50::host::LimitSoftwareRasterizerThreads();
  EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "7");
}

// Where no session bus is named and the user has none, the libraries are
// told there is none (they would start one that outlives the game); a bus
// named, or the user's own socket, is kept.
TEST(SessionBus, NoneStartedWhereThereIsNone) {
  TempFolder temp;
  const std::string withBus = temp.path + "/with", without = temp.path + "/without";
  fs::create_directories(withBus);
  fs::create_directories(without);
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s/bus", withBus.c_str());
  // Binding is enough to make the socket file at with/bus. Nothing listens on it, so the bus is
  // recognised by its file and not by connecting.
  ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address));
  struct {
    const char* named;
    std::string runtime;
    // Null means the variable stays unset, since the libraries find the user's own socket by
    // themselves. An empty address counts as none named.
    const char* after;  // the address afterwards
  } cases[] = {{"unix:path=/run/user/1/bus", without, "unix:path=/run/user/1/bus"},
               {nullptr, withBus, nullptr},
               {nullptr, without, "disabled:"},
               {"", without, "disabled:"},
               {nullptr, "relative", "disabled:"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.named ? c.named : "(unset)") + " " + c.runtime);
    TScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", c.named), runtime("XDG_RUNTIME_DIR", c.runtime.c_str());
    // Unset first, so that NO_AT_BRIDGE found set at the end of a row is the call's doing.
    TScopedEnv bridge("NO_AT_BRIDGE", nullptr), a11y("GTK_A11Y", nullptr);
    const bool none = c.after && std::string(c.after) == "disabled:";
    EXPECT_EQ(none, LS50::host::DoWithoutPrivateSessionBus());
    const char* after = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(std::string(c.after ? c.after : "(unset)"), std::string(after ? after : "(unset)"));
    // GTK's accessibility bridge would ask for a bus as well, so it is turned off in just the rows
    // where the bus is disabled.
    EXPECT_EQ(none, std::getenv("NO_AT_BRIDGE") != nullptr);
  }
  close(listener);
}

// The desktop's opener answers later: one that opened nothing is reported
// between frames, once, to the handler, and so is a text refused at once.
TEST(OpenUrl, WhatOpenedNothingIsToldOnce) {
  TempFolder temp;
  fs::create_directories(temp.path + "/bin");
  std::ofstream(temp.path + "/bin/xdg-open") << "#!/bin/sh\n"
                                                "case \"$1\" in *nowhere*) echo 'no browser' >&2; exit 3;; esac\n"
                                                "exit 0\n";
  fs::permissions(temp.path + "/bin/xdg-open", fs::perms::owner_all);
  // With this folder alone on PATH the real opener cannot be found, and no browser opens during
  // the test. The data folder is moved too, because TPlatformData makes folders below it.
  TScopedEnv path("PATH", (temp.path + "/bin").c_str()), data_home("XDG_DATA_HOME", temp.path.c_str());
  // Static because the handler is a lambda without captures; cleared next, since it would keep its
  // entries if the test ran twice in one process.
  static std::vector<std::string> told;
  told.clear();
  LS50::TPlatform::SetOpenFailedHandler([](const LS50::str& text) { told.push_back(text.c_str()); });
  LS50::TPlatformData data(nullptr, nullptr, nullptr);
  // True says only that the opener was started. This one fails later, and that is learnt from its
  // exit status.
  EXPECT_TRUE(data.OpenURL("http://example.test/nowhere"));
  EXPECT_TRUE(data.OpenURL("https://example.test/works"));
  EXPECT_FALSE(data.OpenURL("ftp://example.test/"));
  while (LS50::host::OpenersRunning()) std::this_thread::yield();
  // Called once the openers have ended, as a failure is not known before that.
  data.ReportFailedOpens();
  // The refusal was known first.
  EXPECT_EQ(told, (std::vector<std::string>{"ftp://example.test/", "http://example.test/nowhere"}));
  // The first report emptied the list, so the count stays at 2.
  data.ReportFailedOpens();
  EXPECT_EQ(told.size(), 2u);
  // No opener at all.
  path.Set((temp.path + "/none").c_str());
  // With no opener to start the call fails at once, but the handler still hears of it only from
  // ReportFailedOpens.
  EXPECT_FALSE(data.OpenURL("http://example.test/"));
  data.ReportFailedOpens();
  EXPECT_EQ(told.back(), "http://example.test/");
  // The handler is shared by the whole process; left in place, it would collect failures from
  // later tests.
  LS50::TPlatform::SetOpenFailedHandler(nullptr);
}
