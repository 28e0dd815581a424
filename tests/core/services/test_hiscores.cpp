// Hiscore tables, medals and the enciphered hiscore file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/files/encryptor.h"
#include "core/services/hiscores.h"
#include "core/services/platform.h"
#include "core/files/file_test_folder.h"

namespace {

using LS50::str;
using LS50::TQmHiscores;

// The settings map is reached through static calls and outlives a test, so it is emptied before
// and after each one. The key and version must be set before Open makes a score object.
class Hiscores : public ::testing::Test {
 protected:
  void SetUp() override {
    LS50::TPlatform::GetSettingsMap().clear();
    LS50::TPlatform::SetSetting("encryptionkey", "score-test-key");
    LS50::TPlatform::SetSetting("version", "1.2");
  }
  void TearDown() override { LS50::TPlatform::GetSettingsMap().clear(); }

  // Each call makes a new object. With saving on, a second Open therefore shows what reached the
  // file, not what the first object holds in memory.
  std::unique_ptr<TQmHiscores> Open(const char* player = "ann", const char* mode = "casual", bool saving = true) {
    auto scores = std::make_unique<TQmHiscores>(saving);
    scores->SetProperty(TQmHiscores::kPlayerName, player);
    scores->SetProperty(TQmHiscores::kGameMode, mode);
    return scores;
  }

  // A missing table gives an empty list, so a comparison fails plainly instead of following a null
  // pointer.
  static std::vector<std::pair<int, int>> RanksAndScores(const TQmHiscores& scores, const char* mode = "casual") {
    std::vector<std::pair<int, int>> rows;
    if (const LS50::TQmHiscoreTable* table = scores.FindTable(mode)) {
      for (const auto& row : table->rows) rows.push_back({row.rank, row.score});
    }
    return rows;
  }

  std::string File() const { return folders.ReadNative("user/hiscore.dat"); }

  qmtest::TTestFolders folders;
};

// Equal scores share a rank and the next lower score skips the places they use: 50, 40, 50 gives
// ranks 1, 1 and 3, with no rank 2.
TEST_F(Hiscores, ScoresAreRankedByCompetition) {
  const struct {
    std::vector<int> scores;
    std::vector<std::pair<int, int>> expected;
  } cases[] = {
      {{70}, {{1, 70}}},
      {{50, 40, 50}, {{1, 50}, {1, 50}, {3, 40}}},
      {{10, 30, 20, 30, 30}, {{1, 30}, {1, 30}, {1, 30}, {4, 20}, {5, 10}}},
  };
  for (const auto& c : cases) {
    // Without this, the scores saved by the case before would be loaded and ranked along with the
    // new ones.
    std::filesystem::remove(folders.Path("user/hiscore.dat"));
    auto scores = Open();
    for (int s : c.scores) scores->SubmitScore(s, false, "");
    EXPECT_EQ(c.expected, RanksAndScores(*scores));
    EXPECT_EQ(c.expected, RanksAndScores(*Open()));  // as saved
  }
}

TEST_F(Hiscores, FullTableDropsLowScoresAndPushesOutTheLast) {
  auto scores = Open("ann", "casual", false);
  // Fills the table with 1000 down to 501. The 100 then finds no place, while 2000 enters at the
  // top and pushes out 501, which leaves 502 at rank 500.
  for (int i = 0; i < TQmHiscores::kMaxRows; ++i) scores->SubmitScore(1000 - i, false, "");
  scores->SubmitScore(100, false, "");  // below the last (501)
  auto rows = RanksAndScores(*scores);
  ASSERT_EQ(500u, rows.size());
  EXPECT_EQ(501, rows.back().second);
  scores->SubmitScore(2000, false, "");
  rows = RanksAndScores(*scores);
  ASSERT_EQ(500u, rows.size());
  EXPECT_EQ(std::make_pair(1, 2000), rows.front());
  EXPECT_EQ(std::make_pair(500, 502), rows.back());
}

TEST_F(Hiscores, KeepBestReplacesOnlyWithABetterScoreAndKeepsTheGuid) {
  auto scores = Open();
  scores->SubmitScore(50, true, "first");
  // A copy, not a reference, because the row is replaced by the better score further down and the
  // old guid is compared with the new row's.
  const str guid = scores->FindTable("casual")->rows[0].guid;
  EXPECT_EQ(32, guid.Length());
  scores->SubmitScore(40, true, "worse");
  ASSERT_EQ(1u, scores->FindTable("casual")->rows.size());
  EXPECT_EQ(str("first"), scores->FindTable("casual")->rows[0].gameData);
  scores->SubmitScore(60, true, "better");
  // This reference is taken after the last SubmitScore, as a change to the rows could leave an
  // earlier one dangling.
  const auto& row = scores->FindTable("casual")->rows.at(0);
  EXPECT_EQ(60, row.score);
  EXPECT_EQ(guid, row.guid);
  EXPECT_EQ(str("better"), row.gameData);
  EXPECT_EQ(str("1.2"), row.version);
  EXPECT_FALSE(row.submit);
}

TEST_F(Hiscores, MedalsOncePerGameOrPerMode) {
  auto scores = Open();
  scores->AddMedal("finder", false, "g1");
  scores->AddMedal("speed", true, "");
  scores->SetProperty(TQmHiscores::kGameMode, "expert");
  scores->AddMedal("finder", false, "g2");  // a game medal: already there
  scores->AddMedal("speed", true, "");      // mode-bound: once more for this mode
  // The three are "finder" from casual, "speed" for casual and "speed" for expert; the second
  // "finder" adds nothing, and its data "g2" is dropped in favour of "g1".
  EXPECT_EQ(3, scores->GetMedalCount());
  EXPECT_EQ(3, scores->GetUnsubmittedMedalCount());
  str name, mode, data;
  int bound = -1;
  // Medals are indexed from 0 in the order they were added, so 2 is the "speed" of expert mode.
  ASSERT_TRUE(scores->GetMedal(2, &name, &bound, &mode, &data));
  EXPECT_EQ(str("speed"), name);
  EXPECT_EQ(1, bound);
  EXPECT_EQ(str("expert"), mode);
  // Callers may pass null for the values they don't want.
  ASSERT_TRUE(scores->GetMedal(0, nullptr, &bound, nullptr, &data));
  EXPECT_EQ(0, bound);
  EXPECT_EQ(str("g1"), data);
  name = "untouched";
  // An index below 0 or equal to the count returns false and leaves the outputs as they were.
  EXPECT_FALSE(scores->GetMedal(-1, &name, nullptr, nullptr, nullptr));
  EXPECT_FALSE(scores->GetMedal(3, &name, nullptr, nullptr, nullptr));
  EXPECT_EQ(str("untouched"), name);
  auto reread = Open("ann", "expert");
  EXPECT_EQ(3, reread->GetMedalCount());
  // Medals belong to a player: changing the name on the same object hides ann's three.
  reread->SetProperty(TQmHiscores::kPlayerName, "bob");
  EXPECT_EQ(0, reread->GetMedalCount());
}

TEST_F(Hiscores, FileIsEncipheredXmlWithACheckBlock) {
  Open()->SubmitScore(42, false, "a<b&\"c\"");
  const std::string file = File();
  // The file is a whole number of 8-byte blocks, the last of which is the check block.
  ASSERT_EQ(0u, file.size() % 8);
  ASSERT_GT(file.size(), 16u);
  LS50::TEncryptor cipher("score-test-key");
  // Zeroed and 8 bytes longer than the part deciphered below, so the text can be read as a C
  // string.
  std::vector<char> text(file.size(), '\0');
  // The last 8 bytes are left out, as they hold the check block and not text.
  ASSERT_EQ(0, cipher.Decrypt(file.data(), static_cast<int>(file.size()) - 8, text.data(),
                              static_cast<int>(text.size()), false));
  const std::string xml = text.data();
  EXPECT_EQ(0u, xml.find("<?xml version=\"1.0\"?>\n<score name=\"casual\">"));
  EXPECT_NE(std::string::npos, xml.find("rank=\"1\" score=\"42\" submit=\"0\" guid=\""));
  // The characters that XML reserves must come back unchanged after saving and loading.
  EXPECT_EQ(str("a<b&\"c\""), Open()->FindTable("casual")->rows[0].gameData);
}

TEST_F(Hiscores, DamagedFileIsIgnoredAndKeptAside) {
  Open()->SubmitScore(42, false, "");
  std::string file = File();
  // The third byte from the end lies in the last 8. Flipping one bit is sure to change it, and the
  // XML part stays intact, so only the check can notice.
  file[file.size() - 3] ^= 0x40;  // the check block
  folders.Write("user/hiscore.dat", file);
  ::testing::internal::CaptureStderr();
  auto scores = Open();
  EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find(
                                   "HiScores: Checksum did not match! Ignoring saved score data."));
  EXPECT_EQ(nullptr, scores->FindTable("casual"));
  scores->SubmitScore(7, false, "");
  // The set-aside copy holds the damaged bytes exactly, even after a new score has been submitted;
  // that score goes to a fresh hiscore.dat.
  EXPECT_EQ(file, folders.ReadNative("user/hiscore.dat.damaged"));
  EXPECT_EQ(7, Open()->FindTable("casual")->rows.at(0).score);
}

// A file past the bound (3 GiB, sparse) is not read, nor deciphered, and
// is kept for the player.
TEST_F(Hiscores, AFileLargerThanAnyScoreFileIsNotReadAndKeptAside) {
  {
    std::ofstream(folders.Path("user/hiscore.dat"), std::ios::binary | std::ios::trunc) << "x";
  }
  // 3 * 2^30 is 3221225472, beyond the 2147483647 a 32-bit int can hold, hence the ull. The size
  // also exceeds the limit of 4194304 named in the message.
  std::filesystem::resize_file(folders.Path("user/hiscore.dat"), 3ull << 30);
  ::testing::internal::CaptureStderr();
  auto scores = Open();
  EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find(
                                   "HiScores: hiscore.dat holds 3221225472 bytes, more than any score file (at most "
                                   "4194304). Ignoring it."));
  EXPECT_EQ(nullptr, scores->FindTable("casual"));
  EXPECT_EQ(3ull << 30, std::filesystem::file_size(folders.Path("user/hiscore.dat.damaged")));
}

TEST_F(Hiscores, WithoutSavingNothingIsWritten) {
  auto scores = Open("ann", "casual", false);
  scores->SubmitScore(5, false, "");
  scores->AddMedal("m", false, "");
  // The medal still counts in memory; only the file is left out.
  EXPECT_EQ(1, scores->GetMedalCount());
  EXPECT_FALSE(std::filesystem::exists(folders.Path("user/hiscore.dat")));
}

}  // namespace
