// Resource groups: reading resources.xml with imports, key lookups across
// groups, loaded flags and unloading.
#include <gtest/gtest.h>

#include "core/files/file_test_folder.h"
#include "media/sound_system.h"
#include "media/resource_manager.h"

namespace {

// Writes small resource descriptions into a test folder and checks which file text the resource
// manager answers for a key, and which groups become loaded on the way. The manager is a shared
// singleton that reads its description when it is created. So a test first puts its files in
// place, then rebuilds the file map, destroys the old instance and asks for a new one. The
// instance is destroyed again at the end, so that the next test does not meet these groups.
class ResourceGroupsTest : public testing::Test {
 protected:
  void SetUp() override {
    // "pic.tex" stands twice in one group and "shared" in two groups, so the lookups have to
    // choose. absent.xml is not written: an import that finds no file must not stop the rest from
    // being read.
    folders.Write("assets/resources.xml", R"(<root>
      <import file="more.xml"/><import file="absent.xml"/>
      <resgroup id="bg2">
        <res_alt name="pic.tex" file="alt.png?nomips"/>
        <res name="pic.tex" file="pic.png"/>
        <res name="walk.anim" file="anim/walk.xml"/>
        <res name="shared" file="from_bg2.png"/>
        <res name="welcome_glow.tex" file="glow.png"/>
      </resgroup>
      <resgroup id="bg10"><res name="shared" file="from_bg10.png"/></resgroup>
      <resgroup id="menu"><res name="later" file="later.png"/></resgroup>
    </root>)");
    // The group "menu" is also declared in resources.xml, so the two declarations have to merge.
    folders.Write("assets/more.xml", R"(<root><resgroup id="menu"><res name="early" file="early.png"/></resgroup></root>)");
    LS50::TFile::BuildResourceMap();
    TResourceManager::Destroy();  // one read by an earlier test
    manager = TResourceManager::Instance();
  }
  void TearDown() override { TResourceManager::Destroy(); }

  qmtest::TTestFolders folders;
  // Borrowed from the singleton; it dangles once TearDown has destroyed the instance.
  TResourceManager* manager = nullptr;
};

TEST_F(ResourceGroupsTest, FileTextsByTagAndImport) {
  const struct {
    const char* key;
    const char* file;
  } kCases[] = {
      {"pic.tex", "alt.png?nomips"},       // res_alt wins over res whatever the order
      {"walk.anim", "anim/walk.xml"},      // descriptions get no "?slow"
      {"shared", "from_bg10.png?slow"},    // "bg10" < "bg2" as text
      {"early", "early.png?slow"},         // from the imported file
      {"later", "later.png?slow"},         // added to the imported group
      {"unknown", ""},
  };
  // A file text with its own query, such as "alt.png?nomips", comes back as written, while a plain
  // "early.png" gains "?slow".
  for (const auto& c : kCases) EXPECT_EQ(c.file, manager->GetFileForKey(c.key)) << c.key;
  // bg2, bg10 and menu: the menu of both files counts once.
  EXPECT_EQ(3u, manager->Groups().size());
}

TEST_F(ResourceGroupsTest, LookupsMarkGroupsLoadedAndUnloadClears) {
  EXPECT_FALSE(manager->IsGroupLoaded("bg10"));
  // The answer is dropped; the call is made for its side effect, which marks the group that
  // supplied the key.
  manager->GetFileForKey("shared");
  EXPECT_TRUE(manager->IsGroupLoaded("bg10"));
  // bg2 holds "shared" too, but bg10 answered, so bg2 stays unmarked.
  EXPECT_FALSE(manager->IsGroupLoaded("bg2"));
  EXPECT_FALSE(manager->IsGroupLoaded("nosuch"));
  manager->UnloadGroup("bg10");
  manager->UnloadGroup("nosuch");
  EXPECT_FALSE(manager->IsGroupLoaded("bg10"));
  // "early" lies in menu and "pic.tex" in bg2, so two groups are loaded before the common unload.
  manager->GetFileForKey("early");
  manager->GetFileForKey("pic.tex");
  manager->UnloadGroups(false);
  EXPECT_FALSE(manager->IsGroupLoaded("menu"));
  EXPECT_FALSE(manager->IsGroupLoaded("bg2"));
  // Unloading clears the flag but keeps the group and its entries.
  ASSERT_NE(nullptr, manager->FindGroup("menu"));
  EXPECT_EQ(nullptr, manager->FindGroup("nosuch"));
}

TEST_F(ResourceGroupsTest, WelcomeGlowAndUnknownKeysGiveNothing) {
  // The key does stand in bg2 with a file, yet the answer is empty.
  EXPECT_FALSE(manager->GetTexture("welcome_glow.tex"));
  EXPECT_EQ(0u, manager->GetTextureWidth("welcome_glow.tex"));
  EXPECT_FALSE(manager->IsGroupLoaded("bg2"));  // no search was made
  EXPECT_FALSE(manager->GetTexture("unknown"));
  EXPECT_FALSE(manager->GetAnimation("unknown"));
  EXPECT_EQ(0u, manager->GetTextureHeight("unknown"));
}

// Files that import themselves, several times over, and each other are
// each read once (not three times per level down to the depth limit).
TEST(ResourceGroupsImports, EachFileIsReadOnce) {
  qmtest::TTestFolders folders;
  // The file imports itself three times, once in capitals, which must count as the same file.
  folders.Write("assets/loop.xml", R"(<root><import file="loop.xml"/><import file="LOOP.xml"/>
    <import file="loop.xml"/><import file="other.xml"/><resgroup id="a"><res name="k" file="k.png"/></resgroup></root>)");
  folders.Write("assets/other.xml", R"(<root><import file="loop.xml"/><import file="other.xml"/>
    <resgroup id="b"><res name="j" file="j.png"/></resgroup></root>)");
  LS50::TFile::BuildResourceMap();
  TResourceManager::Destroy();
  TResourceManager* manager = TResourceManager::Instance();
  // This folder has no resources.xml, so the groups come from this explicit read.
  manager->ReadFile("loop.xml");
  EXPECT_EQ(LS50::str("k.png?slow"), manager->GetFileForKey("k"));
  EXPECT_EQ(LS50::str("j.png?slow"), manager->GetFileForKey("j"));
  TResourceManager::Destroy();
}

TEST(ResourceGroupsMissing, NoFileLeavesNoGroups) {
  qmtest::TTestFolders folders;
  LS50::TFile::BuildResourceMap();
  TResourceManager::Destroy();
  EXPECT_TRUE(TResourceManager::Instance()->Groups().empty());
  // Without any description the manager must still be usable: a lookup gives an empty text.
  EXPECT_EQ("", TResourceManager::Instance()->GetFileForKey("x"));
  TResourceManager::Destroy();
}

}  // namespace

namespace {

// Sound entries take their files from the sound catalogue; a key that no
// group holds gives no sound (no path is guessed).
TEST(ResourceGroupsCatalogue, SoundEntriesAndDrawablePictures) {
  qmtest::TTestFolders folders;
  // A Voice is found by its dialog name, a Sound by its id; "nofile" is known but has no file.
  folders.Write("assets/sound.xml", R"(<SoundAndMusic>
    <Sound id="click" file="sfx/click.ogg"/><Sound id="nofile"/><Voice dialog="hello" file="voice/hello.ogg"/>
  </SoundAndMusic>)");
  folders.Write("assets/resources.xml", R"(<root><resgroup id="g">
    <res_sound name="click"/><res_sound name="nofile"/><res_sound name="unknown"/><res_sound name="hello"/>
    <res name="pic" file="pic.png"/>
  </resgroup></root>)");
  LS50::TFile::BuildResourceMap();
  // The sound system is a singleton too, and could still hold the catalogue of an earlier test.
  TSoundSystem::Destroy();
  TResourceManager::Destroy();
  TResourceManager* manager = TResourceManager::Instance();
  const struct {
    const char* key;
    const char* file;
  } kCases[] = {{"click", "sfx/click.ogg"}, {"hello", "voice/hello.ogg"}, {"nofile", ""}, {"unknown", ""},
                {"pic", "pic.png?slow"}};
  // Sound files come back without "?slow", unlike the picture. "unknown" is in the group but not
  // in the catalogue, so its text is empty.
  for (const auto& c : kCases) EXPECT_EQ(c.file, manager->GetFileForKey(c.key)) << c.key;
  EXPECT_FALSE(manager->GetSound("unknown"));
  EXPECT_FALSE(manager->GetSound("nofile"));
  TResourceManager::Destroy();
  TSoundSystem::Destroy();
}

}  // namespace
