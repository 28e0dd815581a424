// Kills the saved-game writer (save_writer) at random moments while it
// saves a game again and again over one user folder; every restart must
// find, in the preferences and in the "savedgame.xml" copy, a whole saved
// game at least as new as the last one reported complete, and no
// corruption notice.
#include <gtest/gtest.h>

#include "child_writer.h"
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <random>
#include <string>
#include <thread>

namespace {

class TSaveWriter : public TChildWriter {
 public:
  TSaveWriter(const std::string& folder, int count) : TChildWriter("save_writer", folder, count) {}
};

struct TFound {
  int corrupted = -1, stored = -2, copy = -2;
};

TFound ParseStart(const std::string& line) {
  TFound f;
  std::sscanf(line.c_str(), "start corrupted=%d stored=%d copy=%d", &f.corrupted, &f.stored, &f.copy);
  return f;
}

// Reads "done <n>" lines, keeping the highest step.
void ReadDone(TSaveWriter& writer, int* completed, int lines) {
  for (int i = 0; lines < 0 || i < lines; ++i) {
    const std::string line = writer.Line();
    if (line.empty()) return;
    int step = 0;
    if (std::sscanf(line.c_str(), "done %d", &step) == 1) *completed = step;
  }
}

TEST(SavedGameCrashSafety, EveryRestartFindsTheLastCompleteSave) {
  char pattern[] = "/tmp/qmsavecrashXXXXXX";
  const std::string folder = mkdtemp(pattern);
  std::mt19937 random(14);
  const int kKills = 120;
  int completed = -1;  // the last save reported whole (preferences and copy)
  int stored = -1;     // the last save found in the preferences
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    TSaveWriter writer(folder, 100000);
    const TFound found = ParseStart(writer.Line());
    ASSERT_EQ(0, found.corrupted);
    ASSERT_GE(found.stored, std::max(completed, stored)) << "a save reported complete was lost";
    ASSERT_GE(found.copy, completed) << "the savedgame.xml copy is older than the last complete save";
    // The copy is written after the preferences: it may lag by the save
    // that the kill interrupted, never lead.
    ASSERT_LE(found.copy, found.stored);
    stored = found.stored;
    ReadDone(writer, &completed, int(random() % 3));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    writer.Kill();
    ReadDone(writer, &completed, -1);
  }
  TFound end;
  {
    TSaveWriter last(folder, 0);
    end = ParseStart(last.Line());
  }
  EXPECT_EQ(0, end.corrupted);
  EXPECT_GE(end.stored, completed);
  EXPECT_GT(end.stored, 20) << "the writer rarely finished a save before its kill";
  std::printf("%d kills, %d saves complete at the end\n", kKills, end.stored + 1);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
