// The desktop helpers on a scratch working folder and home: copies that
// succeed, refusals and failures, all reported as they happened.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "extras/desktop_files.h"
#include "extras/wallpapers_screen.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct TDesktopBed : ::testing::Test {
  void SetUp() override {
    char pattern[] = "/tmp/qm_desktop_XXXXXX";
    root = mkdtemp(pattern);
    oldDir = fs::current_path();
    fs::current_path(root);
    fs::create_directories(root / "assets/extras/wallpapers");
    std::ofstream(root / "assets/extras/wallpapers/w01.jpg") << "picture";
    fs::create_directories(root / "home");
    for (const char* name : {"HOME", "XDG_DESKTOP_DIR", "XDG_CONFIG_HOME", "DBUS_SESSION_BUS_ADDRESS"}) {
      const char* value = getenv(name);
      saved.push_back(value ? std::string(value) : std::string("\x01"));
    }
    setenv("HOME", (root / "home").c_str(), 1);
    unsetenv("XDG_DESKTOP_DIR");
    unsetenv("XDG_CONFIG_HOME");
    // No desktop service to be reached (a bus that is not there).
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (root / "no_bus").string()).c_str(), 1);
  }
  void TearDown() override {
    fs::current_path(oldDir);
    const char* names[] = {"HOME", "XDG_DESKTOP_DIR", "XDG_CONFIG_HOME", "DBUS_SESSION_BUS_ADDRESS"};
    for (int i = 0; i < 4; ++i) {
      if (saved[i] == "\x01")
        unsetenv(names[i]);
      else
        setenv(names[i], saved[i].c_str(), 1);
    }
    fs::remove_all(root);
  }
  fs::path root, oldDir;
  std::vector<std::string> saved;
};

TEST_F(TDesktopBed, CopiesIntoTheDesktopFolderAndNeverOverwrites) {
  EXPECT_FALSE(CopyExtraToDesktop("wallpapers/w01.jpg", "mine.jpg"));  // false: no failure
  EXPECT_EQ(ReadAll(root / "home/Desktop/mine.jpg"), "picture");
  // A second copy under the same name is refused and leaves the file.
  std::ofstream(root / "home/Desktop/mine.jpg") << "the player's own";
  EXPECT_TRUE(CopyExtraToDesktop("wallpapers/w01.jpg", "mine.jpg"));
  EXPECT_EQ(ReadAll(root / "home/Desktop/mine.jpg"), "the player's own");
  // The desktop picture's copy goes there under its own name; with no
  // desktop service to take it, it stays in the folder only.
  EXPECT_EQ(SetExtraAsDesktopPicture("wallpapers/w01.jpg"), TDesktopPicture::kInFolderOnly);
  EXPECT_EQ(ReadAll(root / "home/Desktop/w01.jpg"), "picture");
  EXPECT_EQ(SetExtraAsDesktopPicture("wallpapers/w02.jpg"), TDesktopPicture::kNotCopied);
  EXPECT_EQ(SetExtraAsDesktopPicture("../w01.jpg"), TDesktopPicture::kNotCopied);
}

TEST_F(TDesktopBed, RefusalsAndFailuresReportAFailureAndWriteNothing) {
  fs::create_directories(root / "home/Desktop");
  struct {
    const char* source;
    const char* name;
  } cases[] = {
      {"wallpapers/missing.jpg", "a.jpg"},    // no such file
      {"wallpapers/w01.jpg", "sub/a.jpg"},     // a path, not a name
      {"wallpapers/w01.jpg", "../a.jpg"},      // out of the folder
      {"wallpapers/w01.jpg", ".."},            //
      {"wallpapers/w01.jpg", ""},              //
      {"../extras/wallpapers/w01.jpg", "b.jpg"},  // source out of the extras
      {"/etc/hostname", "c.jpg"},              // absolute source
      {"wallpapers", "d.jpg"},                 // a folder
  };
  for (const auto& c : cases) EXPECT_TRUE(CopyExtraToDesktop(c.source, c.name)) << c.source << " -> " << c.name;
  EXPECT_TRUE(fs::is_empty(root / "home/Desktop"));
  EXPECT_FALSE(fs::exists(root / "home/a.jpg"));
}

TEST_F(TDesktopBed, DesktopFolderFromXdgThenHome) {
  setenv("XDG_DESKTOP_DIR", (root / "xdg").c_str(), 1);
  EXPECT_EQ(std::string(GetDesktopFolder().c_str()), (root / "xdg").string());
  EXPECT_FALSE(CopyExtraToDesktop("wallpapers/w01.jpg", "x.jpg"));
  EXPECT_TRUE(fs::exists(root / "xdg/x.jpg"));
  setenv("XDG_DESKTOP_DIR", "relative/path", 1);
  EXPECT_EQ(std::string(GetDesktopFolder().c_str()), (root / "home/Desktop").string());
  // The folder the user's own list names (a translated desktop).
  fs::create_directories(root / "home/.config");
  std::ofstream(root / "home/.config/user-dirs.dirs")
      << "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
  EXPECT_EQ(std::string(GetDesktopFolder().c_str()), (root / "home/Schreibtisch").string());
  fs::remove(root / "home/.config/user-dirs.dirs");
  unsetenv("XDG_DESKTOP_DIR");
  unsetenv("HOME");
  EXPECT_EQ(GetDesktopFolder().Length(), 0);
  EXPECT_TRUE(CopyExtraToDesktop("wallpapers/w01.jpg", "y.jpg"));
  EXPECT_EQ(std::string(GetExtrasPath("").c_str()), root.string() + "/assets/extras/");
}

TEST(DesktopHelpers, WebAddressesOnlyHttp) {
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "", "ftp://example.org", "/usr/bin/x"})
    EXPECT_FALSE(OpenWebAddress(refused)) << refused;
}

TEST(DesktopHelpers, WallpaperSizeSuitsTheScreen) {
  struct {
    int w, h;
    const char* size;
  } cases[] = {{1440, 900, "1280x800"}, {1280, 1024, "1280x960"}, {1152, 864, "1280x960"},
               {1024, 768, "1024x768"}, {800, 600, "800x600"},    {1400, 1000, "1280x960"}};
  for (const auto& c : cases) EXPECT_STREQ(TWallpapers::SizeFor(c.w, c.h), c.size) << c.w << "x" << c.h;
}

}  // namespace
