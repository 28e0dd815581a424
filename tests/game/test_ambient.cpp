// Ambience descriptions and streams on the null OpenAL back end: reading a
// description, picking values, an element's cycle, a stream's fade-out and
// the saved element. Streams step in a modal window's task list on a manual
// clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "audio/ogg_data_source.h"
#include "audio/sound_manager.h"
#include "core/assets/asset_manager.h"
#include "core/files/file_test_folder.h"
#include "core/base/time_source.h"
#include "core/files/xml_document.h"
#include "media/ambient_element.h"
#include "media/ambient_system.h"
#include "play/game_manager.h"
#include "ui/modal_window.h"
#include "../audio/sound_test_util.h"

using LS50::str;

namespace {

// Checks ambience from its text description to audible elements. The fixture writes three small
// descriptions and one tone, and each test has the ambience system read a description into named
// streams and elements. Tests without playback look at the parsed values or at single picks. The
// playback test advances the manual clock and then runs the window's task list, so elements and
// fades move only inside Run. The ambience system and resource manager are singletons shared by
// the process, so each test destroys them at its end.
const char* kForest =
    "[birds]\r\n"
    "volume=0.2,0.4\r\n"
    "delay 0.5 /1.5\r\n"
    "pause=0\r\n"
    "[wind]\r\n"
    "volume=1\r\n"
    "loop=1\r\n"
    "pan=0.5\r\n"
    "comment without key\r\n"
    "[unread]";  // no line feed: not read

class AmbientTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { LS50::TOggDataSourceBuilder::Register(); }
  void SetUp() override {
    // The files come before BuildResourceMap, and a test that adds a file of its own builds the
    // map again. The sound ids equal the section names of the description, which lets both
    // elements play the same tone.
    folders.Write("assets/audio/environmental/forest", kForest);
    folders.Write("assets/audio/environmental/plain", "[birds]\nvolume=0.5\n");
    folders.Write("assets/audio/environmental/flat", "[birds]");
    folders.Write("assets/sfx/.keep", "");
    soundtest::WriteTone(folders.Path("assets/sfx/tone.ogg"), 22050, {880}, 0.2);
    LS50::TFile::BuildResourceMap();
    for (const char* id : {"birds", "wind"}) TResourceManager::Instance()->AddSound(id, "sfx/tone.ogg");
    LS50::SetTimeSource(&clock);
  }
  void TearDown() override {
    // The window goes while the ambience system still exists. The time source is reset last,
    // before the clock, a member of the fixture, is destroyed.
    delete window;  // deletes the stream task with its list
    TAmbientSystem::Destroy();
    TResourceManager::Destroy();
    LS50::SetTimeSource(nullptr);
  }
  TAmbientSystem* Ambience() { return TAmbientSystem::Instance(); }
  TAmbientStream* Stream(const char* name) {
    for (TAmbientStream* s : Ambience()->GetStreams())
      if (s->GetName() == name) return s;
    return nullptr;
  }
  TAmbientElement* Element(TAmbientStream* stream, const char* name) {
    for (TAmbientElement* e : stream->GetElements())
      if (e->GetName() == name) return e;
    return nullptr;
  }
  // Time moves in whole steps of 13 ms, so a run may overshoot: Run(500) makes 39 steps, which is
  // 507 ms.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 13) {
      clock.Advance(13);
      window->RunTasks(0);
      LS50::TSoundManager::GetInstance()->PumpCallBacks();
    }
  }

  qmtest::TTestFolders folders;
  LS50::TAssetManager assets;
  LS50::TSoundManager manager{false};
  LS50::TManualTimeSource clock{1000};
  LS50::TModalWindow* window = new LS50::TModalWindow;
};

TEST_F(AmbientTest, DescriptionsGiveStreamsOfElementsWithTheirValues) {
  std::unique_ptr<std::list<str>> names(Ambience()->LoadAmbience("forest"));
  ASSERT_TRUE(names);
  EXPECT_EQ((std::list<str>{"birds", "wind"}), *names);
  EXPECT_EQ(nullptr, Ambience()->LoadAmbience("flat"));     // no line feed
  EXPECT_EQ(nullptr, Ambience()->LoadAmbience("missing"));  // no file
  std::unique_ptr<std::list<str>> plain(Ambience()->LoadAmbience("plain"));  // bare line feeds
  ASSERT_TRUE(plain);
  EXPECT_EQ("0.5", Element(Stream("plain"), "birds")->GetParams().at("volume").values.at(1));

  TAmbientElement* birds = Element(Stream("forest"), "birds");
  const sElementParam& volume = birds->GetParams().at("volume");
  // Values are counted from 1, so a list of two fills the keys 1 and 2.
  ASSERT_EQ(2, volume.count);
  EXPECT_EQ("0.2", volume.values.at(1));
  EXPECT_EQ("0.4", volume.values.at(2));
  // A range stays one text value here; it is split only when a value is picked.
  EXPECT_EQ("0.5 /1.5", birds->GetParams().at("delay").values.at(1));  // blank separator
  // Volume, loop and pan count; the line without an equals sign adds no parameter.
  EXPECT_EQ(3u, Element(Stream("forest"), "wind")->GetParams().size());
  EXPECT_EQ("stop", birds->GetState());
}

TEST_F(AmbientTest, PicksComeFromTheListAndRangesStepByTenths) {
  sElementParam range;
  range.Add(" 0.5 /1.5");
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    const float v = range.Pick();
    EXPECT_GE(v, 0.5f - 1e-5f);
    // The upper end is left out: 0.5 to 1.5 in tenths gives 0.5 up to 1.4, and 1.45 leaves room
    // for float error.
    EXPECT_LT(v, 1.45f);
    seen.insert(static_cast<int>(std::lround(v * 10)));
  }
  EXPECT_GT(seen.size(), 5u);
  sElementParam list;
  list.Add("0.2");
  list.Add("0.4");
  const float first = list.Pick();
  EXPECT_TRUE(first == 0.2f || first == 0.4f);
  EXPECT_FLOAT_EQ(first, list.Pick());  // same millisecond, same item
  // The range is narrower than one tenth, so its lower end is the only value.
  sElementParam close;
  close.Add("0.51/0.55");
  EXPECT_FLOAT_EQ(0.51f, close.Pick());
}

TEST_F(AmbientTest, StreamsPlayFadeOutAndSave) {
  // The caller owns the returned list of names; the streams stay in the system after it is
  // deleted.
  delete Ambience()->LoadAmbience("forest");
  delete Ambience()->LoadAmbience("plain");
  Ambience()->SetOwnerWindow(window);
  Ambience()->InitAmbient("forest");
  Ambience()->InitAmbient("plain");
  Ambience()->PlayAmbient("forest");
  EXPECT_EQ("forest", Ambience()->GetCurrentAmbienceName());
  TAmbientStream* forest = Stream("forest");
  TAmbientElement* wind = Element(forest, "wind");
  EXPECT_EQ("delay", wind->GetState());
  Run(13 * 3);  // no delay: playing from the second step, fading in
  EXPECT_EQ("play", wind->GetState());
  EXPECT_TRUE(wind->IsLooped());
  EXPECT_EQ(1u, wind->GetInstanceCount());
  EXPECT_LT(wind->GetFadeLevel(), 0.1f);

  Ambience()->PlayAmbient("plain");
  // The old stream is not cut off when another starts. It fades for about a second: 507 ms leave
  // its factor near a half, and the next 611 ms bring it to a stop.
  EXPECT_EQ(TAmbientStream::kFadingOut, forest->GetState());
  Run(500);
  EXPECT_NEAR(0.5f, forest->GetFactor(), 0.05f);
  Run(600);
  EXPECT_EQ(TAmbientStream::kStoppedNow, forest->GetState());
  EXPECT_EQ(0u, wind->GetInstanceCount());
  Ambience()->StopAmbient();  // a stopped stream stays stopped
  EXPECT_EQ(TAmbientStream::kStoppedNow, forest->GetState());

  Ambience()->SetPause(true);
  std::unique_ptr<TiXmlElement> saved(Ambience()->Save(nullptr));
  EXPECT_STREQ("plain", saved->Attribute("mCurrentAmbientName"));
  EXPECT_STREQ("1", saved->Attribute("mPause"));
  Ambience()->SetPause(false);
  // Naming the stopped stream in the saved element shows that Load starts it again. The pause was
  // lifted just before, so the paused state checked below can only come from the element.
  saved->SetAttribute("mCurrentAmbientName", "forest");
  Ambience()->Load(saved.get());
  EXPECT_EQ(TAmbientStream::kPlaying, forest->GetState());
  EXPECT_TRUE(Ambience()->IsPaused());
  Run(200);
  EXPECT_EQ("delay", wind->GetState());  // paused elements do not move on
}

}  // namespace

namespace {

// A resource group's ambience entry reads the description; its elements
// become sounds of the group in the ambience files' folder.
TEST_F(AmbientTest, ResourceGroupsReadTheirAmbienceDescriptions) {
  folders.Write("assets/res.xml", "<root><resgroup id='g'><res_ambient name='forest'/></resgroup></root>");
  LS50::TFile::BuildResourceMap();
  TResourceManager::Instance()->ReadFile("res.xml");
  // No test code loads the description here, so the stream must come from reading the group.
  ASSERT_NE(nullptr, Stream("forest"));
  EXPECT_EQ(2u, Stream("forest")->GetElements().size());
}

}  // namespace
