// The game map reader and the game manager's walk through the level map.
#include <gtest/gtest.h>

#include <memory>

#include "base/settings.h"
#include "core/files/file_test_folder.h"
#include "core/script/message.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "base/game_elements.h"
#include "play/game_manager.h"
#include "base/game_map_reader.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace {

// Two root elements in one text. It holds a chapter with repeated "resources" and "levels" blocks,
// a comic with levels, a movie with a resource group, and a level map that names one undefined
// element and one element twice.
const char kMap[] = R"(<gamemap>
  <chapters>
    <chapter name="ch1" file="ch1.xml">
      <resources><resgroup name="a" load="1"/><resgroup name="b" unload="no"/></resources>
      <levels start="one"><level name="l1" file="l1.xml" load="1"/></levels>
      <resources><resgroup name="c" unload="0" load="yes"/></resources>
      <levels start="two"><level name="l2" file="l2.xml"/></levels>
    </chapter>
    <chapter name="bare" file="bare.xml"/>
  </chapters>
  <comics><comic name="intro" file="intro.xml"><resources><resgroup name="a"/></resources>
    <levels start="x"><level name="ignored"/></levels></comic></comics>
  <flash><movie name="film" file="film.ogv"><resources><resgroup name="z"/></resources></movie></flash>
  <other/>
</gamemap>
<levelmap>
  <element name="intro"/><element name="ch1"/><element name="missing"/><element name="ch1"/>
</levelmap>)";

// The reader allocates the elements and the caller must delete them. They are deleted through
// "elements" alone: "order" borrows the same pointers, with nulls and repeats, so deleting through
// it would free "ch1" twice.
struct Owned {
  std::vector<tElement*> elements, order;
  ~Owned() {
    for (tElement* e : elements) delete e;
  }
};

TEST(GameMapReaderTest, ElementsGroupsLevelsAndOrder) {
  qmtest::TTestFolders folders;
  folders.Write("assets/map.xml", kMap);
  // The map of files is built after the file is written; built earlier, it would not know the
  // file.
  LS50::TFile::BuildResourceMap();
  Owned map;
  TGameMapReader reader;
  ASSERT_TRUE(reader.Load("map.xml", map.elements, map.order));
  // In document order these are ch1, bare, intro and film; the unknown "other" element adds none.
  ASSERT_EQ(4u, map.elements.size());
  const tElement& ch1 = *map.elements[0];
  EXPECT_EQ("chapter", ch1.mType);
  EXPECT_EQ("two", ch1.mStart);  // the last "levels" wins
  ASSERT_EQ(3u, ch1.mResources.size());
  // Groups from both "resources" blocks are joined in order. A missing "load" reads as false and a
  // missing "unload" as true; "1" and "yes" count as true, "0" and "no" as false.
  const struct {
    const char* name;
    bool load, unload;
  } kGroups[] = {{"a", true, true}, {"b", false, true}, {"c", false, false}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(kGroups[i].name, ch1.mResources[i].mName);
    EXPECT_EQ(kGroups[i].load, ch1.mResources[i].bLoad) << i;
    EXPECT_EQ(kGroups[i].unload, ch1.mResources[i].bUnload) << i;
  }
  ASSERT_EQ(2u, ch1.mLevels.size());
  EXPECT_TRUE(ch1.mLevels[0].bLoad);
  EXPECT_EQ("l2.xml", ch1.mLevels[1].mFile);
  EXPECT_EQ("comics", map.elements[2]->mType);
  // The comic's "levels" block is passed over, as only chapters keep levels.
  EXPECT_TRUE(map.elements[2]->mLevels.empty());
  EXPECT_TRUE(map.elements[3]->mResources.empty());  // movies have no groups
  ASSERT_EQ(4u, map.order.size());
  EXPECT_EQ(map.elements[2], map.order[0]);
  // An undefined name keeps its place as a null, so positions in the order still match the level
  // map; whoever walks it has to check.
  EXPECT_EQ(nullptr, map.order[2]);
  EXPECT_EQ(map.order[1], map.order[3]);
  EXPECT_EQ(map.elements[0], reader.FindElement("ch1"));
}

TEST(GameMapReaderTest, LevelMapBeforeDefinitionsAndMissingFiles) {
  qmtest::TTestFolders folders;
  folders.Write("assets/early.xml", "<levelmap><element name='x'/></levelmap><gamemap><flash><movie name='x'/></flash></gamemap>");
  LS50::TFile::BuildResourceMap();
  Owned map;
  TGameMapReader reader;
  ASSERT_TRUE(reader.Load("early.xml", map.elements, map.order));
  ASSERT_EQ(1u, map.order.size());
  // Names are looked up while the level map is being read. "x" is defined further down, so its
  // place stays null even though the element itself is created.
  EXPECT_EQ(nullptr, map.order[0]);
  EXPECT_FALSE(TGameMapReader().Load("none.xml", map.elements, map.order));
  // The count is still the one from the first load: a failed load adds nothing to the caller's
  // lists.
  EXPECT_EQ(1u, map.elements.size());
}

// Each call adds one letter, so a single string shows both which calls were made and in what
// order.
struct FakeWindow : TGameElementInterface {
  LS50::str calls;
  void CInit() override { calls += "I"; }
  void New() override { calls += "N"; }
  void Start() override { calls += "S"; }
};

TEST(GameManagerTest, WalksTheSequenceAndStopsAtAnUndefinedEntry) {
  qmtest::TTestFolders folders;
  folders.Write("assets/gamemap.xml", kMap);
  LS50::TFile::BuildResourceMap();
  TGameManager* manager = TGameManager::Instance();
  // The test owns the windows and the opener returns borrowed pointers. Holding them by unique_ptr
  // keeps those pointers valid when the vector grows.
  std::vector<std::unique_ptr<FakeWindow>> windows;
  std::vector<LS50::str> opened;
  manager->SetOpener([&](tElement& element, bool, std::vector<ResGroup*>&) {
    opened.push_back(element.mName);
    windows.push_back(std::make_unique<FakeWindow>());
    return windows.back().get();
  });
  manager->NewGame();
  ASSERT_EQ(1u, opened.size());
  EXPECT_EQ("intro", opened[0]);
  // "intro" names a resource group, and an element with groups goes through the loading path.
  EXPECT_TRUE(manager->WasLoadingShown());
  // Built by the opener; until the loading screen exists it starts at once.
  EXPECT_EQ("S", windows[0]->calls);
  manager->OnElementFinished();
  EXPECT_EQ("ch1", manager->GetCurrentElement()->mName);
  manager->OnElementFinished();  // "missing": nothing opens, the index stays
  EXPECT_EQ(2u, opened.size());
  // Index 0 was intro and 1 was ch1; 2 is the undefined entry, and the manager stays there instead
  // of skipping to the next.
  EXPECT_EQ(2u, manager->GetNextIndex());
  manager->LoadGame("bare");  // not in the sequence: from the first element
  EXPECT_EQ("intro", opened.back());
  // The manager is shared by the whole program and its opener refers to this test's locals, so it
  // must be gone before they are.
  TGameManager::Destroy();
}

TEST(GameManagerTest, ChapterWithoutGroupsStartsAtOnce) {
  qmtest::TTestFolders folders;
  folders.Write("assets/gamemap.xml",
                "<gamemap><chapters><chapter name='c'/></chapters></gamemap><levelmap><element name='c'/></levelmap>");
  LS50::TFile::BuildResourceMap();
  LS50::TFile::BuildResourceMap();
  TGameManager* manager = TGameManager::Instance();
  FakeWindow window;
  manager->SetOpener([&](tElement&, bool, std::vector<ResGroup*>&) { return &window; });
  manager->NewGame();
  // Without groups the manager makes all three calls itself, in the order CInit, New, Start; in
  // the test above, where loading was shown, Start was the only one.
  EXPECT_EQ("INS", window.calls);
  EXPECT_FALSE(manager->WasLoadingShown());
  TGameManager::Destroy();
}

// A game map in the test folders and a settings store over them; the
// manager and the store go with it.
struct TMapWithSettings {
  explicit TMapWithSettings(const char* map) {
    folders.Write("assets/gamemap.xml", map);
    LS50::TFile::BuildResourceMap();
    // Platform settings outlive a single test, so they are emptied first, and the key is in place
    // before the settings store is created.
    LS50::TPlatform::GetSettingsMap().clear();
    LS50::TPlatform::SetSetting("encryptionkey", "HollowLntrnQ");
    TSettings::Create();
  }
  // The manager goes first because it works on the settings. The folders are a member and so are
  // destroyed after this body, which leaves the files in place while the store shuts down.
  ~TMapWithSettings() {
    TGameManager::Destroy();
    TSettings::Destroy();
    LS50::TPlatform::GetSettingsMap().clear();
  }
  // Asks for the store anew on each call: a pointer kept from before TSettings::Destroy() would be
  // stale.
  static LS50::TPrefsDB* Prefs() { return TSettings::Instance()->GetPrefs(); }
  qmtest::TTestFolders folders;
};

TEST(GameManagerTest, ProgressKeysWhenTheMapEnds) {
  TMapWithSettings bed("<gamemap><flash><movie name='m'/></flash></gamemap><levelmap><element name='m'/></levelmap>");
  LS50::TPrefsDB* prefs = bed.Prefs();
  const int user = prefs->GetInt("curuser", -1, LS50::TPrefsDB::kGlobal);
  prefs->SetStr("savedlevel", "m", user, false);
  TGameManager* manager = TGameManager::Instance();
  EXPECT_TRUE(manager->CurrentUserHasSave());
  EXPECT_FALSE(manager->IsGameFinishedBefore());
  manager->LoadLevel("m");  // the first element: the index wraps and the map counts as finished
  // The end of the map writes this marker text as the saved level instead of removing the key, and
  // CurrentUserHasSave() has to read it as no save.
  EXPECT_EQ("nosavedlevel", manager->GetCurrentUserSavedLevel());
  EXPECT_TRUE(manager->IsGameFinishedBefore());
  EXPECT_EQ("false", prefs->GetStr("startednewgame", "", user));
  EXPECT_EQ(nullptr, manager->GetCurrentElement());
}

// Starting the story afresh drops every main-map element's saved game of
// the current player, and only that player's; the bonus chapter's save and
// the other keys stay.
TEST(GameManagerTest, ForgettingTheStoryDropsTheMainMapsSavesOfTheCurrentPlayer) {
  TMapWithSettings bed(
      "<gamemap><chapters><chapter name='c1'/><chapter name='c2'/></chapters><flash><movie name='m'/></flash>"
      "</gamemap><levelmap><element name='c1'/><element name='m'/><element name='c2'/></levelmap>");
  LS50::TPrefsDB* prefs = bed.Prefs();
  TSettings::Instance()->CreateNewUser("Ann");
  TSettings::Instance()->CreateNewUser("Bob");  // the current player
  // Ann is user 0 and Bob user 1. Both get the same keys, so a change that reached the wrong
  // player would show.
  for (int user : {0, 1}) {
    for (const char* key : {"save.c1", "save.c2", "save.bonus1"}) prefs->SetStr(key, "<Gamewindow/>", user, true);
    prefs->SetStr("savedlevel", "c2", user, true);
    prefs->SetStr("savedbonuslevel", "bonus1", user, true);
    prefs->SetStr("startednewgame", "true", user, true);
  }
  TGameManager* manager = TGameManager::Instance();
  EXPECT_TRUE(manager->CurrentUserHasSave());
  EXPECT_TRUE(manager->CurrentUserStartedNewGame());
  manager->ForgetCurrentUserStory();
  EXPECT_FALSE(manager->CurrentUserHasSave());
  EXPECT_FALSE(manager->CurrentUserStartedNewGame());
  EXPECT_TRUE(manager->CurrentUserHasBonusSave());
  // A forgotten save reads "no", not the empty default passed to GetStr, so the key is overwritten
  // and not deleted. Bob's bonus save and name and all of Ann's keys keep their values.
  const struct {
    int user;
    const char* key;
    const char* value;
  } kKept[] = {{1, "save.c1", "no"},           {1, "save.c2", "no"},         {1, "save.bonus1", "<Gamewindow/>"},
               {0, "save.c1", "<Gamewindow/>"}, {0, "savedlevel", "c2"},    {0, "startednewgame", "true"},
               {1, "name", "Bob"}};
  // Kept over a restart of the program: the settings store signed it.
  TSettings::Destroy();
  TSettings::Create();
  // The old pointer belonged to the destroyed store and has to be fetched again.
  prefs = bed.Prefs();
  EXPECT_TRUE(TSettings::VerifySignature());
  for (const auto& k : kKept) EXPECT_EQ(k.value, prefs->GetStr(k.key, "", k.user)) << k.user << " " << k.key;
}

// The focus window: keeps the names of the game's own messages.
struct TUserMessages : LS50::TWindow {
  std::vector<LS50::str> names;
  bool OnMessage(LS50::TMessage* message) override {
    // The window manager may send messages of its own, so those below the user range are left out
    // and the test can count the game's messages exactly.
    if (message->mType >= LS50::TMessage::kUserMessageBase) names.push_back(message->mName);
    return true;
  }
};

TEST(GameManagerTest, TheLastElementsEndFinishesTheGameAndTellsTheMainScript) {
  TMapWithSettings bed(
      "<gamemap><chapters><chapter name='c'/></chapters><flash><movie name='m'/></flash></gamemap>"
      "<levelmap><element name='c'/><element name='m'/></levelmap>");
  LS50::TPrefsDB* prefs = bed.Prefs();
  const int user = prefs->AddUser(false);
  prefs->SetStr("name", "Ann", user, true);
  prefs->SetInt("curuser", user, LS50::TPrefsDB::kGlobal, true);
  LS50::TWindowManager windows;
  TUserMessages heard;
  windows.SetFocus(&heard);
  TGameManager* manager = TGameManager::Instance();
  std::vector<std::unique_ptr<FakeWindow>> opened;
  manager->SetOpener([&](tElement&, bool, std::vector<ResGroup*>&) {
    opened.push_back(std::make_unique<FakeWindow>());
    return opened.back().get();
  });
  manager->NewGame();
  // The fake windows save nothing, so a save is planted here; otherwise its absence at the end
  // would prove nothing.
  prefs->SetStr("savedlevel", "c", user, false);
  manager->OnElementFinished();  // the chapter: the movie starts
  // Messages wait in a queue until delivered. Without this call the list would be empty even if
  // the finish message had been sent too early.
  windows.DeliverMessages();
  ASSERT_EQ(2u, opened.size());
  EXPECT_TRUE(heard.names.empty());
  EXPECT_FALSE(manager->IsGameFinishedBefore());
  manager->OnElementFinished();  // the movie, the last element
  windows.DeliverMessages();
  EXPECT_EQ(2u, opened.size()) << "nothing opens after the last element";
  EXPECT_EQ(nullptr, manager->GetCurrentElement());
  // After the last element the index wraps from 1 to 0, so the next game starts at the chapter.
  EXPECT_EQ(0u, manager->GetNextIndex());
  EXPECT_TRUE(manager->IsGameFinishedBefore());
  EXPECT_FALSE(manager->CurrentUserHasSave());
  EXPECT_EQ("false", prefs->GetStr("startednewgame", "", user));
  ASSERT_EQ(1u, heard.names.size());
  EXPECT_EQ(TGameManager::kMapFinishedMessage, heard.names[0]);
  // Kept over a restart of the program: the settings store signed it.
  TSettings::Destroy();
  TSettings::Create();
  EXPECT_TRUE(TGameManager::Instance()->IsGameFinishedBefore());
  // "heard" is declared after "windows" and so destroyed before it; clearing the focus keeps the
  // manager from holding a pointer to a dead window.
  windows.SetFocus(nullptr);
}

TEST(GameElementsTest, EmptyUntilSetClearedAndFreshAfterDestroy) {
  TGameElements* record = TGameElements::Instance();
  EXPECT_EQ(nullptr, record->mChapter);
  EXPECT_EQ(nullptr, record->mBlockSystem);
  // Made-up addresses, compared but never followed. This works because the record only borrows its
  // pointers: neither Clear() nor Destroy() may delete what they point to.
  auto* fake = reinterpret_cast<TGui*>(0x10);
  auto* block = reinterpret_cast<TBlockSystem*>(0x20);
  record->Set(nullptr, nullptr, fake, nullptr, nullptr, nullptr, block);
  EXPECT_EQ(fake, TGameElements::Instance()->mGui);
  EXPECT_EQ(block, TGameElements::Instance()->mBlockSystem);
  record->Clear();
  EXPECT_EQ(nullptr, record->mGui);
  // Set again so that Destroy() has something to forget. "record" dangles after that call, which
  // is why the check asks Instance() for the new one.
  record->mGui = fake;
  TGameElements::Destroy();
  EXPECT_EQ(nullptr, TGameElements::Instance()->mGui);
  // The check above created a fresh record, so this removes it for the tests that follow.
  TGameElements::Destroy();
}

}  // namespace
