// The settings map: reading, booleans, the settings file, cheat mode.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "core/services/platform.h"

namespace {

using LS50::TPlatform;

// Loading and setting work on one static map, so each test starts from an empty one and leaves
// none of its entries behind.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override { TPlatform::GetSettingsMap().clear(); }
  void TearDown() override {
    TPlatform::GetSettingsMap().clear();
    if (!mFile.empty()) unlink(mFile.c_str());
  }
  // mkstemp creates the file to claim a unique name; the descriptor is closed at once because the
  // stream opens the file again by name. Only the last path is remembered for removal, so call
  // this once per test.
  LS50::str Write(const std::string& text) {
    char pattern[] = "/tmp/qm_settings_XXXXXX";
    const int fd = mkstemp(pattern);
    close(fd);
    mFile = pattern;
    std::ofstream(mFile) << text;
    return (std::string("::") + mFile).c_str();
  }
  std::string mFile;
};

// atoi skips leading blanks and stops at the first character that is no digit: "12abc" reads as 12
// and "yes" as 0. Anything but 0 is on, even -3.
TEST_F(Settings, ReadAsBooleanTheWayAtoiReads) {
  struct {
    const char* value;  // null: absent
    bool on;
  } cases[] = {{"1", true}, {"2", true}, {"01", true}, {" 1", true}, {"-3", true}, {"12abc", true},
               {"0", false}, {"", false}, {"yes", false}, {"true", false}, {nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(absent)");
    // Without clearing, the absent case would read the value of the case before it.
    TPlatform::GetSettingsMap().clear();
    if (c.value) TPlatform::SetSetting("flag", c.value);
    EXPECT_EQ(c.on, TPlatform::GetSettingBool("flag"));
  }
  EXPECT_EQ("dflt", TPlatform::GetSetting("absent", "dflt"));
  // Reading with a default must not add the key.
  EXPECT_EQ(0u, TPlatform::GetSettingsMap().count("absent"));
}

TEST_F(Settings, FileFillsTheMapInDocumentOrder) {
  // Only direct children of the root become settings, each with the text before its first child
  // element, trimmed: "Hollow " gives Hollow, and "mixed" stays empty because its text follows a
  // tag. For a repeated name the last one wins.
  ASSERT_TRUE(TPlatform::LoadSettingsFile(Write(
      "<?xml version=\"1.0\"?><settings a=\"x\"><nowindow>1</nowindow><title>Hollow <b>x</b></title>"
      "<empty/><twice>1</twice><twice>2</twice><nested><inner>9</inner></nested>"
      "<mixed><i/>text</mixed></settings>")));
  EXPECT_EQ("1", TPlatform::GetSetting("nowindow", ""));
  EXPECT_EQ("Hollow", TPlatform::GetSetting("title", ""));
  EXPECT_EQ("", TPlatform::GetSetting("empty", "absent"));
  EXPECT_EQ("2", TPlatform::GetSetting("twice", ""));
  EXPECT_EQ("", TPlatform::GetSetting("nested", "absent"));
  EXPECT_EQ("absent", TPlatform::GetSetting("inner", "absent"));
  EXPECT_EQ("", TPlatform::GetSetting("mixed", "absent"));
  EXPECT_EQ("0", TPlatform::GetSetting("cheatmode", ""));
}

TEST_F(Settings, RootWithoutChildrenStillUpdatesCheatMode) {
  ASSERT_TRUE(TPlatform::LoadSettingsFile(Write("<settings/>")));
  EXPECT_EQ("0", TPlatform::GetSetting("cheatmode", ""));
  // The default is not used: after the load the key is present with an empty value.
  EXPECT_EQ("", TPlatform::GetSetting("computerid", "dflt"));
  EXPECT_EQ(1u, TPlatform::GetSettingsMap().count("cheatcode"));
  EXPECT_EQ(1u, TPlatform::GetSettingsMap().count("encryptionkey"));
}

TEST_F(Settings, MissingOrMalformedFileLeavesTheMap) {
  TPlatform::SetSetting("kept", "yes");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(TPlatform::LoadSettingsFile("/nonexistent/settings.xml"));
  // The root is never closed. Element "a" is complete, yet it must not reach the map.
  EXPECT_FALSE(TPlatform::LoadSettingsFile(Write("<settings><a>1</a>")));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("/nonexistent/settings.xml"));
  EXPECT_NE(std::string::npos, log.find("defaults"));
  // A size of 1 also shows that a failed load adds no cheat mode entries, unlike a load of an
  // empty root.
  EXPECT_EQ(1u, TPlatform::GetSettingsMap().size());
  EXPECT_EQ("yes", TPlatform::GetSetting("kept", ""));
  EXPECT_EQ(0u, TPlatform::GetSettingsMap().count("a"));
}

TEST_F(Settings, CheatModeNeedsTheCodeOfThisKeyAndMachine) {
  const LS50::str code = LS50::MakeCheatCode("key", "MACHINE");
  struct {
    const char* key;
    const char* computer;
    LS50::str cheat;
    const char* mode;
  } cases[] = {{"key", "MACHINE", code, "1"},
               {"key", "OTHER", code, "0"},
               {"", "MACHINE", LS50::MakeCheatCode("", "MACHINE"), "0"},
               {"key", "MACHINE", "", "0"},
               {"key", "MACHINE", "wrong", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cheat.c_str());
    TPlatform::GetSettingsMap().clear();
    TPlatform::SetSetting("encryptionkey", c.key);
    TPlatform::SetSetting("computerid", c.computer);
    TPlatform::SetSetting("cheatcode", c.cheat);
    // No file is loaded here: setting the three values is enough to bring the mode up to date.
    EXPECT_EQ(c.mode, TPlatform::GetSetting("cheatmode", ""));
  }
}

TEST_F(Settings, WindowTitleBeforeThePlatformIsOnlyStored) {
  // Holds only while nothing earlier in the same process has left a platform instance behind.
  ASSERT_EQ(nullptr, TPlatform::GetInstance());
  TPlatform::SetSetting("windowtitle", "Hollow");
  EXPECT_EQ("Hollow", TPlatform::GetSetting("windowtitle", ""));
}

}  // namespace
