// Kills the settings store's writer (crash_writer) at random moments while
// it writes profiles, scores and medals, many times over one user folder;
// every restart must find at least every step reported complete, and no
// corruption notice.
#include <gtest/gtest.h>

#include "child_writer.h"
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace {

struct TStart {
  int users = -1, corrupted = -1, scores = -1, medals = -1;
};

class TWriter : public TChildWriter {
 public:
  TWriter(const std::string& folder, int count) : TChildWriter("crash_writer", folder, count) {}
};

TStart ParseStart(const std::string& line) {
  TStart s;
  std::sscanf(line.c_str(), "start users=%d corrupted=%d scores=%d medals=%d", &s.users, &s.corrupted, &s.scores,
              &s.medals);
  return s;
}

TEST(CrashSafety, EveryRestartFindsTheLastCompleteState) {
  char pattern[] = "/tmp/qmcrashXXXXXX";
  const std::string folder = mkdtemp(pattern);
  std::mt19937 random(26);
  const int kKills = 100;
  int completed = 0;  // profiles reported complete so far
  int scores = 0, medals = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    TWriter writer(folder, 1000);
    const TStart start = ParseStart(writer.Line());
    ASSERT_EQ(0, start.corrupted);
    ASSERT_GE(start.users, completed) << "a profile reported complete was lost";
    ASSERT_GE(start.scores, std::min(scores, 500));
    ASSERT_GE(start.medals, medals);
    completed = start.users;
    scores = start.scores;
    medals = start.medals;
    // A few steps, then a kill at a moment of its own (during start-up
    // for some runs).
    const int steps = int(random() % 3);
    for (int i = 0; i < steps; ++i) {
      const std::string line = writer.Line();
      int users = 0;
      if (std::sscanf(line.c_str(), "done %d", &users) == 1) completed = users;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
    writer.Kill();
    // Steps finished between the last line read and the kill count too.
    for (std::string line = writer.Line(); !line.empty(); line = writer.Line()) {
      int users = 0;
      if (std::sscanf(line.c_str(), "done %d", &users) == 1) completed = users;
    }
  }
  TStart end;
  {
    TWriter last(folder, 0);
    end = ParseStart(last.Line());
  }
  EXPECT_EQ(0, end.corrupted);
  EXPECT_GE(end.users, completed);
  EXPECT_GT(end.users, 20) << "the writer rarely finished a step before its kill";
  std::printf("%d kills, %d profiles at the end\n", kKills, end.users);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
