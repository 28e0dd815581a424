// The real program on player folders that went wrong between two starts or
// during one: a damaged preferences file beside an intact saved-game copy
// (the progress comes back and the player is told once), and a user folder
// that is full or read-only (no save is reported that did not reach the
// disk, the player is told once with the real reason, and the next start
// with room again finds the progress saved before).
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <memory>
#include <random>

#include "platform/answered_run.h"
#include "platform/game_run_fixture.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;
namespace fs = std::filesystem;

// New Game on the title screen, then the pause menu's Main menu, which
// saves.
const char* const kPlayAndLeave =
    "4000:down:512,288;4020:up:512,288;7000:key:Escape;8500:down:597,549;8520:up:597,549;";
// The notice's OK button (in the middle of its panel) pressed over the
// title screen, then the saved game continued (Continue) a second later and
// left the same way.
const char* const kNoticeOkThenPlayAndLeave =
    "3800:down:512,454;3820:up:512,454;5000:down:512,358;5020:up:512,358;8000:key:Escape;"
    "9500:down:597,549;9520:up:597,549;";

size_t Count(const TRunResult& run, const std::string& text) {
  size_t n = 0;
  for (size_t at = run.log.find(text); at != std::string::npos; at = run.log.find(text, at + 1)) ++n;
  return n;
}
bool Has(const TRunResult& run, const std::string& text) { return Count(run, text) > 0; }

// A tmpfs over a folder for the life of the object (root only); the files
// the folder held are copied in.
class TSmallDisk {
 public:
  TSmallDisk(const fs::path& folder, size_t bytes) : mFolder(folder) {
    const fs::path stash = folder.string() + ".stash";
    fs::rename(folder, stash);
    fs::create_directories(folder);
    const std::string options = "size=" + std::to_string(bytes);
    mMounted = mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (mMounted) fs::copy(stash, folder, fs::copy_options::recursive);
    fs::remove_all(stash);
  }
  // Copies the files out and takes the tmpfs away.
  ~TSmallDisk() {
    if (!mMounted) return;
    const fs::path stash = mFolder.string() + ".stash";
    mount(nullptr, mFolder.c_str(), nullptr, MS_REMOUNT, nullptr);
    fs::create_directories(stash);
    fs::copy(mFolder, stash, fs::copy_options::recursive);
    umount2(mFolder.c_str(), MNT_DETACH);
    fs::remove_all(mFolder);
    fs::rename(stash, mFolder);
  }
  bool Mounted() const { return mMounted; }
  // Leaves about that many bytes free with a filler file.
  void LeaveFree(size_t bytes) const {
    struct statvfs info {};
    statvfs(mFolder.c_str(), &info);
    const size_t free = size_t(info.f_bavail) * info.f_frsize;
    if (free > bytes) GameRun::WriteFile(mFolder / "filler.bin", std::string(free - bytes, 'f'));
  }
  bool MakeReadOnly() const {
    return mount(nullptr, mFolder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  fs::path mFolder;
  bool mMounted = false;
};

class PlayerFilesRun : public GameRun {
 public:
  void SetUp() override {
    GameRun::SetUp();
    mIntro = true;
    mArguments = " --menu";
  }
  std::string Snap(unsigned at, const std::string& name) const {
    return std::to_string(at) + ":snap:" + mTemp + "/" + name + ";";
  }
  std::string Frame(const std::string& name) const { return mTemp + "/" + name; }
  // The notice's brown panel beside its OK button.
  bool NoticeShown(const std::string& frame) const {
    const int panel[3] = {58, 44, 30};
    return AnyPixelNearIn(Frame(frame), 285, 470, 300, 485, panel, 6) &&
           AnyPixelNearIn(Frame(frame), 725, 470, 740, 485, panel, 6);
  }
  // A first start that plays a little and leaves by the pause menu.
  void PlayFirstGame() {
    const TRunResult run = Start(mProgram, std::string(kPlayAndLeave) + "10000:close", "");
    ASSERT_EQ(0, run.exitCode) << run.log;
    ASSERT_TRUE(Has(run, "Gamewindow: saved save.chapter1")) << run.log;
    ASSERT_TRUE(Has(run, "Player profile 0 \"Player\": run 1.")) << run.log;
  }
  // A start that continues the saved game, with no file refused.
  TRunResult ContinueSavedGame() {
    TRunResult run = Start(mProgram, "4000:down:512,358;4020:up:512,358;7000:close", "");
    EXPECT_EQ(0, run.exitCode) << run.log;
    EXPECT_FALSE(Has(run, "signature")) << run.log;
    EXPECT_TRUE(Has(run, "Gamewindow: restored save.chapter1 in scene study.")) << run.log;
    return run;
  }
  std::string ReadFile(const fs::path& path) const {
    std::ifstream in(path.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

// Random bytes in place of the preferences, the saved-game copy intact:
// the file is set aside, the new profile gets the saved game back from the
// copy, the title screen tells so once, and Continue goes on where the
// player left off; the start after that says nothing more.
TEST_F(PlayerFilesRun, ADamagedPreferencesFileGivesTheSavedGameBackFromItsCopy) {
  PlayFirstGame();
  const std::string copy = ReadFile(UserFolder() / "savedgame.xml");
  ASSERT_NE(std::string::npos, copy.find("currentscene=\"study\""));
  std::string noise(size_t(fs::file_size(UserFolder() / "prefsdb.dat")), '\0');
  std::mt19937 random(39);
  for (char& c : noise) c = char(random());
  WriteFile(UserFolder() / "prefsdb.dat", noise);
  {
    const std::string events =
        Snap(3500, "notice.png") + Snap(4200, "closed.png") + kNoticeOkThenPlayAndLeave + "11000:close";
    const TRunResult run = Start(mProgram, events, "");
    SCOPED_TRACE(run.log);
    ASSERT_EQ(0, run.exitCode);
    EXPECT_EQ(noise, ReadFile(UserFolder() / "prefsdb.dat.damaged"));
    EXPECT_EQ(1u, Count(run, "The preferences were damaged; the notice is shown."));
    EXPECT_TRUE(Has(run, "Settings: the saved game of chapter1 is recovered from the copy user:savedgame.xml for "
                         "profile 0 \"Player\"."));
    EXPECT_TRUE(Has(run, "Gamewindow: restored save.chapter1 in scene study."));
    EXPECT_TRUE(Has(run, "Gamewindow: saved save.chapter1"));
    EXPECT_TRUE(NoticeShown("notice.png"));
    EXPECT_FALSE(NoticeShown("closed.png"));
  }
  EXPECT_FALSE(Has(ContinueSavedGame(), "the notice is shown"));
}

// A full or read-only user folder during a run that saves: no "saved" line,
// one notice with the system's reason, and after the folder is fixed the
// next start continues the game saved before, signed, for the same player.
TEST_F(PlayerFilesRun, AFolderThatCannotBeWrittenIsToldOnceAndLosesNothingSavedBefore) {
  const struct {
    const char* name;
    bool readOnly;
    const char* reason;
  } cases[] = {{"full", false, "No space left on device"}, {"read-only", true, "Read-only file system"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(mTemp + "/data");
    PlayFirstGame();
    {
      TSmallDisk disk(UserFolder(), 4 << 20);
      if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
      if (c.readOnly)
        ASSERT_TRUE(disk.MakeReadOnly());
      else
        disk.LeaveFree(20 << 10);
      const std::string events =
          Snap(3500, "unsaved_start.png") + kNoticeOkThenPlayAndLeave + Snap(10500, "unsaved.png") + "11000:close";
      const TRunResult run = Start(mProgram, events, "");
      SCOPED_TRACE(run.log);
      EXPECT_EQ(0, run.exitCode);
      EXPECT_FALSE(Has(run, "Gamewindow: saved"));
      EXPECT_TRUE(Has(run, "Gamewindow: the game could not be saved (save.chapter1"));
      EXPECT_EQ(1u, Count(run, "The player's progress cannot be kept: the preferences could not be written (" +
                                   std::string(c.reason) + ")."));
      EXPECT_FALSE(Has(run, "is the disk full?"));
      EXPECT_TRUE(NoticeShown("unsaved_start.png"));
      EXPECT_FALSE(NoticeShown("unsaved.png")) << "told once";
    }
    fs::remove(UserFolder() / "filler.bin");
    const TRunResult next = ContinueSavedGame();
    EXPECT_FALSE(Has(next, "damaged")) << next.log;
    EXPECT_TRUE(Has(next, "Player profile 0 \"Player\": run 2.")) << next.log;
  }
}

// The words a window of that name says in the window tree the run wrote at
// that time, "" when it was not shown.
// (The first tree written at or after that time.)
std::string SaysAt(const std::string& log, unsigned atMs, const std::string& window) {
  const std::string head = "qmtest: tree at ";
  size_t tree = log.find(head);
  while (tree != std::string::npos && std::stoul(log.substr(tree + head.size(), 12)) < atMs) tree = log.find(head, tree + 1);
  if (tree == std::string::npos) return std::string();
  const size_t at = log.find("window " + window + " ", tree);
  const size_t next = log.find("qmtest: tree at ", tree + 1);
  if (at == std::string::npos || at > next) return std::string();
  const size_t says = log.find("says \"", at);
  return says == std::string::npos ? std::string() : log.substr(says + 6, log.find("\"\n", says + 6) - says - 6);
}

// Damaged preferences in a normal start, which asks for a player when none
// is left: the notice comes first, over the choice of a player, and says
// where the file is kept. A start that ended before the player was told
// (killed during the splash, after the file was set aside) leaves it to
// the next start.
TEST_F(PlayerFilesRun, DamagedPreferencesAreToldFirstAndWhereTheyAreKept) {
  PlayFirstGame();
  WriteFile(UserFolder() / "prefsdb.dat", std::string(4096, 'Z'));
  mArguments = "";
  const TRunResult killed = Start(mProgram, "100:signal:KILL", "");
  ASSERT_TRUE(Has(killed, "The preferences file does not match its signature; it is kept as")) << killed.log;
  ASSERT_FALSE(Has(killed, "the notice is shown")) << killed.log;
  const TRunResult run = Start(mProgram, "20000:tree;28000:down:500,300;28020:up:500,300;29500:tree;30000:close", "");
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  const std::string aside = (UserFolder() / "prefsdb.dat.damaged").string();
  EXPECT_TRUE(Has(run, "Settings: an earlier start set the preferences aside as \"" + aside +
                           "\" and ended before the player was told."));
  EXPECT_EQ(1u, Count(run, "The preferences were damaged; the notice is shown."));
  EXPECT_EQ("The player file was damaged", SaysAt(run.log, 29500, "prefs_notice_title"));
  EXPECT_EQ("The player file could not be read and has been set aside (kept as " + aside +
                "). Your saved game was recovered from its copy: you go on where you left off.",
            SaysAt(run.log, 29500, "prefs_notice_body"));
  EXPECT_NE("", SaysAt(run.log, 29500, "cp_notice") + SaysAt(run.log, 29500, "button0"))
      << "the choice of a player is under the notice";
  EXPECT_FALSE(Has(run, "mainloop: player chosen"));
  // Told once.
  EXPECT_FALSE(Has(Start(mProgram, "6000:close", ""), "the notice is shown"));
}

// A read-only player folder in a normal start (splash, loading card): the
// notice that nothing can be kept comes on the first screen after the
// loading card (it stood over the card, which then never ended: a black
// window for ever), and the game goes on to the title screen.
TEST_F(PlayerFilesRun, AReadOnlyFolderReachesTheTitleWithItsNoticeAndPlays) {
  PlayFirstGame();
  TSmallDisk disk(UserFolder(), 4 << 20);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  ASSERT_TRUE(disk.MakeReadOnly());
  mArguments = "";
  // Past the card; the notice over the game mode's choice, OK, a mode.
  const TRunResult run = Start(mProgram,
                               "28000:down:500,300;28020:up:500,300;31000:tree;31500:down:512,454;31520:up:512,454;"
                               "32500:down:497,600;32520:up:497,600;36000:close",
                               "");
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_EQ("Progress cannot be saved", SaysAt(run.log, 31000, "unsaved_notice_title"));
  EXPECT_TRUE(Has(run, "mainloop: game mode chosen"));
  EXPECT_TRUE(Has(run, "mainloop: main menu"));
}

// Saving that stops during play (the disk fills while the player is at the
// title screen) is told in the game, where the player is; the game is left
// and the disk freed; the next save, in the game again, tells that saving
// works again; the disk fills once more and the save on leaving tells it
// again, at the title. The notices' words are read from the window tree.
TEST_F(PlayerFilesRun, SavingThatStopsAndWorksAgainIsToldWhereThePlayerIs) {
  PlayFirstGame();
  TSmallDisk disk(UserFolder(), 4 << 20);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  const std::string full = mTemp + "/full", room = mTemp + "/room";
  int answers = 0;
  const TRunResult run = game_run::StartAnswered(*this, game_run::AwaitAt(3500, full), [&](const std::string&, unsigned) {
    const int answer = answers++;
    if (answer == 0) {
      disk.LeaveFree(20 << 10);
      // Continue, the notice in the game, OK, then the pause menu's Main menu.
      return "4000:down:512,358;4020:up:512,358;6500:tree;7000:down:512,454;7020:up:512,454;8000:key:Escape;"
             "9500:down:597,549;9520:up:597,549;" + game_run::AwaitAt(11000, room);
    }
    if (answer == 1) {
      fs::remove(UserFolder() / "filler.bin");
      // Continue, the notice that saving works again, OK.
      return "11500:down:512,358;11520:up:512,358;13500:tree;14000:down:512,454;14020:up:512,454;" +
             game_run::AwaitAt(15000, full + "2");
    }
    disk.LeaveFree(20 << 10);
    // The pause menu's Main menu saves, and cannot.
    return std::string("15500:key:Escape;17000:down:597,549;17020:up:597,549;19500:tree;20000:close");
  });
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_TRUE(Has(run, "Gamewindow: restored save.chapter1 in scene study."));
  EXPECT_EQ("Progress cannot be saved", SaysAt(run.log, 6500, "unsaved_notice_title"));
  EXPECT_EQ(2u, Count(run, "The player's progress cannot be kept: the preferences could not be written (No space "
                           "left on device)."));
  EXPECT_EQ(1u, Count(run, "The player's progress is kept again: the preferences were written."));
  EXPECT_EQ("Progress is kept again", SaysAt(run.log, 13500, "unsaved_notice_title"));
  EXPECT_EQ("Progress cannot be saved", SaysAt(run.log, 19500, "unsaved_notice_title"));
}

// The disk fills while the player walks from the study to the shelves: the
// pause menu's Main menu cannot save, and the notice stands over the title
// screen the player comes to (it was put under it, unseen); the progress is
// held, and written when the game ends with room again: the next start
// continues at the shelves.
TEST_F(PlayerFilesRun, ADiskThatFillsDuringPlayIsToldOnTheTitleAndTheProgressWrittenLater) {
  PlayFirstGame();
  {
    TSmallDisk disk(UserFolder(), 4 << 20);
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    const std::string full = mTemp + "/full", room = mTemp + "/room";
    // Continue, the drawer's key onto the door, the curio cabinet.
    const std::string toTheShelves =
        "4000:down:512,358;4020:up:512,358;6500:down:700,480;6520:up:700,480;8000:down:580,415;8020:up:580,415;"
        "9500:down:300,600;9520:up:300,600;9800:down:120,720;9820:up:120,720;10100:down:246,704;"
        "10200:move:300,600;10300:move:435,400;10400:up:435,400;11500:down:900,340;11520:up:900,340;";
    int answers = 0;
    const TRunResult run = game_run::StartAnswered(*this, toTheShelves + game_run::AwaitAt(14500, full),
                                                   [&](const std::string&, unsigned) {
      if (answers++ == 0) {
        disk.LeaveFree(20 << 10);
        return "15000:key:Escape;16500:down:597,549;16520:up:597,549;" + Snap(18500, "title.png") +
               "18600:tree;19000:down:512,454;19020:up:512,454;" + Snap(19500, "title_ok.png") +
               game_run::AwaitAt(20000, room);
      }
      fs::remove(UserFolder() / "filler.bin");
      return std::string("20500:close");
    });
    SCOPED_TRACE(run.log);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_TRUE(Has(run, "SceneTransition: ScaleAndAlphaSetScene to 'shelf'"));
    EXPECT_TRUE(Has(run, "Gamewindow: the game could not be saved (save.chapter1, "));
    EXPECT_TRUE(Has(run, "bytes); it is held and written at the next save that works, or when the game ends."));
    EXPECT_EQ("Progress cannot be saved", SaysAt(run.log, 18600, "unsaved_notice_title"));
    EXPECT_NE("", SaysAt(run.log, 18600, "mm_newgame")) << "the title screen is under the notice";
    EXPECT_TRUE(NoticeShown("title.png"));
    EXPECT_FALSE(NoticeShown("title_ok.png"));
    EXPECT_TRUE(Has(run, "The player's progress is kept again: the preferences were written."));
  }
  const TRunResult next = Start(mProgram, "4000:down:512,358;4020:up:512,358;7000:close", "");
  SCOPED_TRACE(next.log);
  EXPECT_EQ(0, next.exitCode);
  EXPECT_TRUE(Has(next, "Gamewindow: restored save.chapter1 in scene shelf."));
  EXPECT_FALSE(Has(next, "signature"));
  EXPECT_FALSE(Has(next, "damaged"));
}

// A first start that cannot make the player's folder (a file in its place,
// the data folder a file, or a read-only data folder) plays without saving:
// the title screen comes with the notice that nothing can be saved, and a
// game is played and left; the file in the folder's place is untouched.
TEST_F(PlayerFilesRun, AFirstStartThatCannotMakeThePlayersFolderPlaysUnsavedAndSaysSo) {
  enum TPlace { kFileForFolder, kFileForData, kReadOnlyData };
  const struct {
    const char* name;
    TPlace place;
    const char* reason;
  } cases[] = {{"a file in the player folder's place", kFileForFolder, "Not a directory"},
               {"the data folder a file", kFileForData, "Not a directory"},
               {"a read-only data folder", kReadOnlyData, "Read-only file system"}};
  const fs::path dataFile = fs::path(mTemp) / "datafile";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(mTemp + "/data");
    fs::create_directories(mTemp + "/data");
    mExtraEnv = c.place == kFileForData ? " XDG_DATA_HOME='" + dataFile.string() + "'" : "";
    const fs::path folder = c.place == kFileForData ? dataFile / UserFolder().filename() : UserFolder();
    const fs::path inTheWay = c.place == kFileForData ? dataFile : folder;
    std::unique_ptr<TSmallDisk> disk;
    if (c.place == kReadOnlyData) {
      disk.reset(new TSmallDisk(fs::path(mTemp) / "data", 1 << 20));
      if (!disk->Mounted()) continue;  // mounting a tmpfs needs root
      ASSERT_TRUE(disk->MakeReadOnly());
    } else {
      WriteFile(inTheWay, "in the way");
    }
    const std::string events = Snap(3500, "notice.png") + "3600:tree;3800:down:512,454;3820:up:512,454;" +
                               Snap(4500, "title.png") + game_run::Shifted(kPlayAndLeave, 0, 1000) +
                               Snap(11000, "left.png") + "12000:close";
    const TRunResult run = Start(mProgram, events, "");
    SCOPED_TRACE(run.log);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_FALSE(Has(run, "cannot lock"));
    EXPECT_EQ(1u, Count(run, "The player's folder " + folder.string() + " cannot be made (" + c.reason +
                                 "): nothing can be saved."));
    EXPECT_EQ("Progress cannot be saved", SaysAt(run.log, 3600, "unsaved_notice_title"));
    EXPECT_TRUE(NoticeShown("notice.png"));
    EXPECT_FALSE(NoticeShown("title.png"));
    EXPECT_TRUE(Has(run, "mainloop: game started"));
    EXPECT_TRUE(Has(run, "Gamewindow: the game could not be saved (save.chapter1"));
    EXPECT_FALSE(NoticeShown("left.png")) << "told once";
    if (c.place != kReadOnlyData) {
      EXPECT_EQ("in the way", ReadFile(inTheWay));
    }
  }
}

}  // namespace
