// The font tool (qm_mvec) on good and damaged TrueType files: what it
// leaves out is named once per range, and a file it cannot read fully
// fails the build step instead of giving a font that draws nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct TToolRun {
  int exitCode = -1;
  std::string log;
};

class FontTool : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qm_font_tool_XXXXXX";
    mFolder = mkdtemp(pattern);
    std::ifstream in(std::string(QM_FONT_DIR) + "/DejaVuSans.ttf", std::ios::binary);
    mFont.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(mFolder, ignored);
  }
  std::string Write(const char* name, const std::string& bytes) const {
    const std::string path = mFolder + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  TToolRun Run(const std::string& font) const {
    const std::string log = mFolder + "/log.txt";
    const std::string command = std::string("'") + QM_MVEC + "' '" + font + "' '" + mFolder + "/out.mvec' > '" + log +
                                "' 2>&1";
    TToolRun run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    run.log = text.str();
    return run;
  }
  std::string mFolder;
  std::string mFont;
};

TEST_F(FontTool, AGoodFontNamesWhatItLeavesOutOnce) {
  ASSERT_GT(mFont.size(), 100000u);
  const TToolRun run = Run(Write("good.ttf", mFont));
  SCOPED_TRACE(run.log);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_TRUE(fs::file_size(mFolder + "/out.mvec") > 10000);
  const size_t at = run.log.find("left out (the engine's fonts keep Latin-1 and common punctuation) ");
  ASSERT_NE(std::string::npos, at);
  EXPECT_NE(std::string::npos, run.log.find("Cyrillic (U+0400-U+04FF) ", at));
  EXPECT_EQ(std::string::npos, run.log.find("left out", at + 1)) << "one line";
}

TEST_F(FontTool, AnUnreadableOrDamagedFontFails) {
  std::string scrambled = mFont;
  // The glyph outlines sit in the back half of the file; the tables'
  // directory at the front stays, so the font still opens.
  for (size_t i = scrambled.size() / 2; i < scrambled.size(); i += 7) scrambled[i] = char(scrambled[i] ^ 0x5A);
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty.ttf", "", "cannot open"},
      {"noise.ttf", std::string(5000, '\x37'), "cannot open"},
      {"cut.ttf", mFont.substr(0, mFont.size() / 3), "cannot open"},
      {"scrambled.ttf", scrambled, "is damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TToolRun run = Run(Write(c.name, c.bytes));
    SCOPED_TRACE(run.log);
    EXPECT_EQ(1, run.exitCode);
    EXPECT_NE(std::string::npos, run.log.find(std::string("qm_mvec: ") + (c.message[0] == 'c' ? "cannot open " : "")));
    EXPECT_NE(std::string::npos, run.log.find(c.message));
  }
  const TToolRun missing = Run(mFolder + "/none.ttf");
  EXPECT_EQ(1, missing.exitCode);
  EXPECT_NE(std::string::npos, missing.log.find("cannot open")) << missing.log;
}

}  // namespace
