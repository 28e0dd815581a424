// Usage metrics: the block language, CSV records, timers, elapsed blocks
// across runs and the play time file.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/services/metrics.h"
#include "core/services/platform.h"
#include "core/base/time_source.h"
#include "core/files/file_test_folder.h"

namespace {

using LS50::str;
using LS50::TQuickglanceHandler;

// Cuts a CSV record at the commas outside quotes and leaves the quotes in the fields, so a test
// can tell a quoted "12" from a bare 12. The last push is unconditional: an empty line gives one
// empty field, not none.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Both characters of a doubled quote are kept, so fields compare in their escaped form.
    if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
      field += "\"\"";
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
      field += c;
    } else if (c == ',' && !quoted) {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  return fields;
}

// The settings map is shared by the whole process, so it is cleared on both sides of a test. Time
// starts at 1000 ms and moves only when a test advances it, also across several runs.
class Metrics : public ::testing::Test {
 protected:
  void SetUp() override {
    LS50::TPlatform::GetSettingsMap().clear();
    scope.reset(new LS50::TScopedTimeSource(&time));
  }
  void TearDown() override {
    // Tests that never call EndRun still hold a handler here; it goes first, while the manual
    // clock is still installed.
    handler.reset();
    scope.reset();
    LS50::TPlatform::GetSettingsMap().clear();
  }

  // A new run: the handler as the engine start-up makes it ready.
  void StartRun(bool withFolder = true) {
    handler.reset(new TQuickglanceHandler());
    if (withFolder) Set("userdatadir", folders.Path("user").c_str());
  }
  void EndRun() {
    handler->Shutdown();
    handler.reset();
  }
  // Passes on the handler's answer: the tests expect true for lines of the block language and
  // false for an ordinary state such as "room".
  bool Set(const char* key, const char* value) { return handler->OnSetState(key, value); }
  void Minutes(int n) { time.Advance(n * 60000); }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(folders.ReadNative("user/metrics.txt"));
    std::string line;
    while (std::getline(in, line)) {
      // getline removes only the LF, so the CR must still be there. EXPECT is used because ASSERT
      // cannot return from a function with a result; the emptiness checks keep back() and
      // pop_back() off an empty string.
      EXPECT_FALSE(line.empty() || line.back() != '\r') << "line ends CR LF: " << line;
      if (!line.empty()) line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

  qmtest::TTestFolders folders;
  LS50::TManualTimeSource time{1000};
  std::unique_ptr<LS50::TScopedTimeSource> scope;
  std::unique_ptr<TQuickglanceHandler> handler;
};

TEST_F(Metrics, StatusBlockWritesOneRecordAtItsEnd) {
  StartRun();
  EXPECT_FALSE(Set("room", "Hall, east"));
  // 61.5 seconds tell cutting from rounding: the record must say 61, not 62.
  time.Advance(61500);
  EXPECT_TRUE(Set("begin-status", "RoomVisit"));
  EXPECT_TRUE(Set("add-value", "word"));
  EXPECT_TRUE(Set("add-state", "room"));
  EXPECT_TRUE(Set("add-timer", "room"));
  // A timer that was never started still takes its place with 0, which makes eight fields: name,
  // date, time, seconds and four values.
  EXPECT_TRUE(Set("add-timer", "nothing"));
  EXPECT_TRUE(Set("mute", "1"));  // swallowed inside a definition
  EXPECT_TRUE(Set("end-anything", ""));
  const auto lines = Lines();
  ASSERT_EQ(1u, lines.size());
  const auto fields = Split(lines[0]);
  ASSERT_EQ(8u, fields.size()) << lines[0];
  EXPECT_EQ("RoomVisit", fields[0]);
  EXPECT_EQ(10u, fields[1].size());  // dd.mm.yyyy
  EXPECT_EQ(8u, fields[2].size());   // hh:mm:ss
  EXPECT_EQ("61", fields[3]);
  EXPECT_EQ("\"word\"", fields[4]);
  EXPECT_EQ("\"Hall, east\"", fields[5]);
  EXPECT_EQ("61", fields[6]);
  EXPECT_EQ("0", fields[7]);
  EXPECT_EQ(0u, handler->GetContext().mStatus.count(str("mute")));
}

TEST_F(Metrics, ValuesAreQuotedUnlessPlainNumbers) {
  // In these cases a leading digit leaves a value bare, as in 3rd, while -4 is quoted. A comma
  // forces quotes even after a digit, and inner quotes are doubled.
  const struct {
    const char* value;
    const char* field;
  } cases[] = {{"12", "12"}, {"1,5", "\"1,5\""}, {"", "\"\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""},
               {"3rd", "3rd"}, {"-4", "\"-4\""}};
  for (const auto& c : cases) EXPECT_EQ(str(c.field), LS50::TMetricsContext::QuoteValue(c.value)) << c.value;
}

TEST_F(Metrics, TimersStopRestartAndCanBeSet) {
  StartRun();
  Set("puzzle", "1");
  time.Advance(3000);
  Set("puzzle", "0");
  time.Advance(9000);  // stopped: does not count
  // Only the 3000 ms before the stop count, not the 9000 after it. The text is padded on the left
  // to twelve characters.
  EXPECT_EQ(str("        3000"), handler->OnGetState("elapsed-time-puzzle", "x"));
  // Restart resumes the kept time: 3000 + 2000 gives 5000.
  Set("puzzle", "restart");
  time.Advance(2000);
  Set("puzzle", "0");
  EXPECT_EQ(5000, handler->GetContext().GetTimer("puzzle"));
  Set("elapsed-time-puzzle", "42000");
  EXPECT_EQ(str("       42000"), handler->OnGetState("elapsed-time-puzzle", ""));
  Set("puzzle", "on");  // any other value starts from zero
  time.Advance(1000);
  EXPECT_EQ(1000, handler->GetContext().GetTimer("puzzle"));
  EXPECT_EQ(str("plain"), handler->OnGetState("puzzle", "plain"));
}

TEST_F(Metrics, ElapsedBlocksAcrossRunsAndPlayTime) {
  StartRun();
  Minutes(25);
  EndRun();
  StartRun();
  // The 30 minutes count play time over all runs: 25 from the first run plus 4 are not enough, and
  // one more makes the block due.
  Set("begin-elapsed-30", "HalfHour");
  Set("add-value", "x");
  Set("end-elapsed", "");
  Minutes(4);
  // Moving the manual clock calls nothing in the handler, so a query follows each step to let it
  // notice a due block.
  handler->QueryMuteGame();
  EXPECT_TRUE(Lines().empty());
  Minutes(1);
  handler->QueryMuteGame();
  ASSERT_EQ(1u, Lines().size());
  EXPECT_EQ("HalfHour", Split(Lines()[0])[0]);
  EXPECT_EQ("1800", Split(Lines()[0])[3]);
  EndRun();
  StartRun();  // already written: its definition is skipped
  // The lines of a skipped definition still answer true; "room" answering false afterwards shows
  // that the skipping stopped at the end line.
  EXPECT_TRUE(Set("begin-elapsed-30", "HalfHour"));
  EXPECT_TRUE(Set("add-value", "x"));
  EXPECT_TRUE(Set("end-elapsed", ""));
  EXPECT_FALSE(Set("room", "hall"));
  Minutes(40);
  EndRun();
  EXPECT_EQ(1u, Lines().size());
  const std::string times = folders.ReadNative("user/time.dat");
  ASSERT_EQ(4u, times.size());
  const auto* b = reinterpret_cast<const unsigned char*>(times.data());
  // Play time is stored in milliseconds, lowest byte first: 25 + 5 + 40 minutes are 4200000, or
  // bytes 40 16 40 00 in hex. The cast keeps the top byte's shift out of the sign bit.
  EXPECT_EQ(70u * 60000, b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned>(b[3]) << 24));
}

TEST_F(Metrics, SessionBlocksAtShutdownAndErrors) {
  StartRun();
  Set("begin-session", "Zeta");
  Set("add-value", "z");
  Set("end-", "");
  Set("begin-session", "Alpha");
  Set("add-value", "a");
  Set("end-", "");
  // Opening the name again adds to the same block, so Zeta ends as one record with both values.
  Set("begin-session", "Zeta");  // continues the block
  Set("add-state", "room");
  Set("end-", "");
  // Set after the definition, yet "cellar" is in the record: a state is read when the record is
  // written, not when it is added.
  Set("room", "cellar");
  // "zero" is no number of minutes. The block gives an error record instead, but its lines are
  // still swallowed up to the end.
  EXPECT_TRUE(Set("begin-elapsed-zero", "Bad"));
  EXPECT_TRUE(Set("add-value", "never"));
  EXPECT_TRUE(Set("end-", ""));
  LS50::TPlatform::SetSetting("specs", "<specs><cpu>x86</cpu><ram>8 GB</ram></specs>");
  EndRun();
  const auto lines = Lines();
  // One error, two session blocks, then the specs as two records: the field names and their
  // values.
  ASSERT_EQ(5u, lines.size());
  EXPECT_EQ("TQuickglanceHandlerError", Split(lines[0])[0]);
  EXPECT_EQ("\"Incorrect time value in: begin-elapsed-zero\"", Split(lines[0])[4]);
  // Alpha is expected before Zeta although Zeta was opened first.
  EXPECT_EQ("Alpha", Split(lines[1])[0]);
  const auto zeta = Split(lines[2]);
  EXPECT_EQ((std::vector<std::string>{"Zeta", "\"z\"", "\"cellar\""}),
            (std::vector<std::string>{zeta[0], zeta.at(4), zeta.at(5)}));
  EXPECT_EQ(6u, zeta.size());
  EXPECT_EQ("ComputerSpecFields", Split(lines[3])[0]);
  EXPECT_EQ("\"ram\"", Split(lines[3])[5]);
  EXPECT_EQ("8 GB", Split(lines[4])[5]);  // starts with a digit: bare
  EXPECT_EQ(str(folders.Path("user").c_str()), LS50::TPlatform::GetSetting("getspecs", ""));
  EXPECT_EQ(str(folders.Path("user").c_str()), LS50::TPlatform::GetSetting("collectspecs", ""));
}

TEST_F(Metrics, WithoutFolderNothingIsWrittenAndOutputStaysInside) {
  StartRun(false);
  Set("begin-elapsed-1", "Minute");
  Set("end-", "");
  Set("outputfile", "x");  // no folder yet: still not ready
  // Two minutes make the one-minute block due, so both the query and the shutdown have something
  // they could write.
  Minutes(2);
  handler->QueryJumpToMenu();
  EndRun();
  EXPECT_FALSE(std::filesystem::exists(folders.Path("user/time.dat")));
  StartRun();
  ::testing::internal::CaptureStderr();
  Set("outputfile", "../escape.txt");
  EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("leaves the data folder"));
  // A refused name does not block a later good one: the record must land in run.csv.
  Set("outputfile", "run.csv");
  Set("begin-status", "S");
  Set("end-", "");
  EXPECT_NE(std::string::npos, folders.ReadNative("user/run.csv").find("S,"));
}

}  // namespace
