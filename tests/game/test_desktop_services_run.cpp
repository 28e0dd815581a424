// The real program on a computer without a desktop's services: no session
// bus, no desktop portal, no browser (an opener of the test's own that, as
// xdg-open does there, tries and fails at length). "Set as desktop" says the
// wallpaper is in the desktop folder but not the desktop picture; the links
// of More Games say which address could not be opened, in one log line
// each; and on a display, where the desktop libraries would start a
// session bus and the accessibility bus of their own, no helper process of
// the game's outlives it.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/game_run_fixture.h"
#include "run_events.h"
#include "support/scoped_env.h"

namespace {

using game_run::At;
using game_run::Click;
using game_run::GameRun;
using game_run::Snap;
using game_run::TRunResult;

const size_t npos = std::string::npos;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The text of the first window tree the run wrote at or after that moment
// (it is written after the next frame drawn).
std::string TreeAt(const std::string& log, unsigned ms) {
  const std::string head = "qmtest: tree at ";
  for (size_t at = log.find(head); at != npos; at = log.find(head, at + 1)) {
    if (std::strtoul(log.c_str() + at + head.size(), nullptr, 10) < ms) continue;
    const size_t end = log.find(head, at + 1);
    return log.substr(at, end == npos ? npos : end - at);
  }
  return std::string();
}

class DesktopRun : public GameRun {
 public:
  void SetUp() override {
    GameRun::SetUp();
    mIntro = true;
    mArguments = " --menu";
    // No session bus named (mNoBus), none at the user's usual place.
    game_run::fs::create_directories(mTemp + "/runtime");
    chmod((mTemp + "/runtime").c_str(), 0700);
    // The desktop's opener finds no browser: many lines, then failure.
    game_run::fs::create_directories(mTemp + "/bin");
    WriteFile(mTemp + "/bin/xdg-open",
              "#!/bin/sh\n"
              "for b in x-www-browser firefox chromium www-browser lynx; do\n"
              "  echo \"/usr/bin/xdg-open: 882: $b: not found\" >&2\n"
              "done\n"
              "echo \"xdg-open: no method available for opening '$1'\" >&2\n"
              "echo \"$1\" >> '" + mTemp + "/opened.txt'\n"
              "exit 3\n");
    chmod((mTemp + "/bin/xdg-open").c_str(), 0755);
    const char* path = std::getenv("PATH");
    mExtraEnv = " XDG_RUNTIME_DIR='" + mTemp + "/runtime' XDG_CURRENT_DESKTOP= PATH='" + mTemp + "/bin:" +
                (path ? path : "/usr/bin:/bin") + "'";
  }
  std::string Opened() const {
    std::ifstream in(mTemp + "/opened.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  TScopedEnv mNoBus{"DBUS_SESSION_BUS_ADDRESS", nullptr};
};

// The title screen's Extras, the second wallpaper, "Set as desktop", Yes;
// the message, then its OK and the screens closed.
std::string SetWallpaperRoad(const std::string& folder) {
  return Click(4000, 512, 638) + Click(5500, 411, 294) + Click(6600, 443, 597) + Click(7200, 450, 421) +
         Snap(7700, folder + "/not_set.png") + At(7700, "tree") + Click(8000, 512, 423) + Click(8600, 852, 142) +
         Click(10000, 964, 138);
}

TEST_F(DesktopRun, WallpaperAndLinksSayWhatTheDesktopDid) {
  // More Games from the title screen: the first game's picture, the
  // second game's "See the game", then the studio's site; each message is
  // answered with its OK.
  const std::string road = SetWallpaperRoad(mTemp) + Click(12000, 832, 705) + Click(13500, 200, 205) +
                           Snap(14000, mTemp + "/game_link.png") + At(14000, "tree") + Click(14300, 512, 423) +
                           Click(14800, 760, 320) + Snap(15300, mTemp + "/see_the_game.png") + At(15300, "tree") +
                           Click(15600, 512, 423) + Click(16100, 512, 720) + Snap(16600, mTemp + "/site_link.png") +
                           At(16600, "tree") + Click(16900, 512, 423) + Snap(17300, mTemp + "/after.png") +
                           At(17300, "tree") + At(17800, "close");
  const TRunResult run = Start(mProgram, road, "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);

  // The wallpaper's bitmap reached the desktop folder and the player is told
  // that it is there, not on the desktop.
  bool copied = false;
  std::error_code ignored;
  for (const auto& entry : game_run::fs::directory_iterator(mTemp + "/Desktop", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("wallpapers02_", 0) != 0) continue;
    char magic[2] = {};
    std::ifstream(entry.path().string(), std::ios::binary).read(magic, 2);
    copied = copied || (name.size() > 4 && name.substr(name.size() - 4) == ".bmp" && magic[0] == 'B' && magic[1] == 'M');
  }
  EXPECT_TRUE(copied);
  const std::string notSet = TreeAt(run.log, 7700);
  EXPECT_NE(npos, notSet.find("says \"The wallpaper is in your desktop folder, but it could not be made your desktop "
                              "picture here.\""))
      << notSet;
  EXPECT_EQ(npos, notSet.find("Done")) << notSet;
  EXPECT_EQ(1u, Count(run.log, "Extras: the desktop picture was not set: no desktop session"));

  // Each link: the opener was asked, the player sees the address, the log
  // has one line of it and none of the opener's.
  const struct {
    unsigned ms;
    const char* address;
  } links[] = {{14000, "https://www.example.com/games/lighthouse"},
               {15300, "https://www.example.com/games/winter-fair"},
               {16600, "https://www.example.com/"}};
  for (const auto& link : links) {
    SCOPED_TRACE(link.address);
    const std::string tree = TreeAt(run.log, link.ms);
    EXPECT_NE(npos, tree.find(std::string("says \"No browser here would open this page: ") + link.address + "\""))
        << tree;
    EXPECT_NE(npos, Opened().find(std::string(link.address) + "\n"));
    EXPECT_EQ(1u, Count(run.log, std::string("OpenURL: \"") + link.address + "\" not opened"));
  }
  EXPECT_EQ(npos, run.log.find("not found")) << "the opener's own lines";
  EXPECT_EQ(npos, run.log.find("no method available"));
  // OK closed the message: More Games is as it was.
  const std::string after = TreeAt(run.log, 17300);
  EXPECT_EQ(npos, after.find("No browser here")) << after;
  EXPECT_NE(npos, after.find("window xsell")) << after;
}

// The game's processes and those they started carry the run's mark in
// their environment; listed while the display still runs, after the game
// has quit.
std::vector<std::string> MarkedProcesses(const std::string& mark) {
  std::vector<std::string> found;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (dirent* entry = readdir(proc)) {
    const std::string pid = entry->d_name;
    if (pid.find_first_not_of("0123456789") != npos) continue;
    std::ifstream environ("/proc/" + pid + "/environ", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(environ)), std::istreambuf_iterator<char>());
    if (text.find(mark) == npos) continue;
    std::ifstream comm("/proc/" + pid + "/comm");
    std::string name;
    std::getline(comm, name);
    found.push_back(pid + " " + name);
  }
  closedir(proc);
  return found;
}

TEST_F(DesktopRun, NoHelperOutlivesTheGame) {
  // The About window (F1) starts the web library's toolkit; "Set as
  // desktop" asks for the desktop's services. A wrapper runs the game and,
  // once it has quit, lists what is left with the run's mark, while the
  // virtual display still runs.
  const std::string mark = "QM_HELPER_MARK=" + mTemp;
  mExtraEnv += " " + mark;
  WriteFile(mTemp + "/run_game",
            "#!/bin/sh\n"
            "cd '" + game_run::fs::path(mProgram).parent_path().string() + "' && '" + mProgram + "' \"$@\"\n"
            "status=$?\n"
            "for f in /proc/[0-9]*/environ; do\n"
            "  p=${f#/proc/}; p=${p%/environ}\n"
            "  [ \"$p\" = $$ ] || [ \"$p\" = $PPID ] && continue\n"
            "  grep -qz '^" + mark + "$' $f 2>/dev/null && echo \"$p $(cat /proc/$p/comm)\"\n"
            "done > '" + mTemp + "/left.txt'\n"
            "exit $status\n");
  chmod((mTemp + "/run_game").c_str(), 0755);
  const std::string road = At(3000, "key:F1") + SetWallpaperRoad(mTemp) + At(11000, "close");
  const TRunResult run = Start(mTemp + "/run_game", road, "", true);
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  EXPECT_NE(npos, run.log.find("About Hollow Lantern")) << "the toolkit was started";
  EXPECT_NE(npos, TreeAt(run.log, 7700).find("could not be made your desktop picture here"));
  std::ifstream in(mTemp + "/left.txt");
  std::stringstream left;
  left << in.rdbuf();
  EXPECT_EQ("", left.str()) << "processes of the game's left after it quit";
  // What is still there now is ended here, by its number.
  for (const std::string& process : MarkedProcesses(mark)) kill(std::stoi(process), SIGTERM);
}

}  // namespace
