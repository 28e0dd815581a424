// The scene description loader: reading order whatever the document order,
// header defaults, zoom-window order, triggers and the entry trigger, and
// the draw of gray objects by list type, groups, part sets and twins with a
// seeded generator, restored identically from a saved clue card.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/base/random.h"
#include "scene/card_def.h"
#include "scene/card_listener.h"
#include "gui/clue_hud.h"
#include "gui/clue_system.h"
#include "gui/hint_button.h"
#include "gui/hint_system.h"
#include "scene/hint_db.h"
#include "scene/hint_item.h"
#include "scene/shine_db.h"
#include "scene/shine_item.h"
#include "scene/fx_scene.h"
#include "scene/model_node.h"
#include "hint_test_world.h"
#include "message_recorder.h"
#include "scene/click_zone.h"
#include "scene/global_states.h"
#include "scene/pic.h"
#include "scene/red_object.h"
#include "scene/scene.h"
#include "scene/scene_host.h"
#include "scene/scene_loader.h"
#include "scene/scripted_object.h"
#include "scene/zoom.h"
#include "scene/phased_script.h"
#include "scene/trigger.h"
#include "render/sprite.h"
#include "support/lone_scene_host.h"

namespace {

using Names = std::vector<std::string>;

using THost = TLoneSceneHost;

// Builds a scene from XML text, with the draws seeded.
struct TBuilt {
  TBuilt(const char* xml, unsigned seed, const TiXmlElement* saved = nullptr) : scene(nullptr) {
    document.Parse(xml);
    random.Seed(seed);
    TSceneLoader::SetRandomSource([this] { return random.GetUInt(); });
    { TSceneLoader loader(document.RootElement(), &scene, &host, saved); }
    TSceneLoader::SetRandomSource(nullptr);
  }
  Names Grays(const char* red) const {
    Names names;
    auto* object = static_cast<TRedObject*>(scene.FindObject(red));
    if (object)
      for (const LS50::str& name : object->mGrayObjects) names.push_back(name.c_str());
    return names;
  }
  LS50::TWindowManager manager;
  TMessageRecorder recorder{&manager};
  TiXmlDocument document;
  LS50::TRandom random;
  THost host;
  TScene scene;
};

const char* kOrderScene = R"(
<scene name="hall" text="missing_label" ho="0">
  <clickzones>
    <clickzone obj_name="door" x1="10" y1="20" x2="110" y2="220" cursor="cur_move" cursortext="door_tip"/>
    <clickzone obj_name="drawer" x1="300" y1="400" x2="340" y2="420" active="no"/>
    <clickzone obj_name="lamp" type="alpha" pic="lamp" active="0"/>
    <clickzone obj_name="nothing" x1="0" y1="0" x2="1" y2="1"/>
    <ho_clickzone obj_name="kitchen_ho" x1="500" y1="100" x2="600" y2="200"/>
  </clickzones>
  <pics><pic name="lamp" texture="hall.lamp" layer="3" x="40" y="50"/></pics>
  <tasks>SetState('door', 'closed')<phased_script><phase>x = 1</phase></phased_script></tasks>
  <objects>
    <scripted_objects>
      <scripted_object name="door">
        <states first="closed">
          <state name="closed"><onMouseClick>SetState('door', 'open')</onMouseClick><onMouseEnter>x = 1</onMouseEnter></state>
          <state name=""><onMouseClick>x = 2</onMouseClick></state>
          <state name="open"/>
        </states>
      </scripted_object>
    </scripted_objects>
    <green_objects_complex name="lamp_whole" inv_name="lamp" inv_text="t"><green_object_complex name="a"/></green_objects_complex>
  </objects>
  <triggers>
    <trigger name="t1" persistent="1" alter="1" suspend="1">
      <conditions type="and"><condition globalstate="a" value="1"/></conditions>
      <script>x = 1<phased_script>y = 2</phased_script></script>
    </trigger>
    <trigger name="t2" active="0"/>
  </triggers>
  <pics><pic name="shade" texture="hall.shade" visible="no" blendmode="4" usecenter="0"/></pics>
  <zoomwindows>
    <zoomwindow name="Z1" x="1"/><zoomwindow name="Z2"/>
    <zoomwindow name="drawer" background="zoom.drawer" x="200" y="150">
      <clickzones><clickzone obj_name="key" x1="5" y1="5" x2="25" y2="25"/></clickzones>
      <pics><pic name="key_pic" texture="zoom.key"/></pics>
    </zoomwindow>
    <zoomwindow name="Z4"/>
  </zoomwindows>
  <scenes><scene name="kitchen"/><scene name="attic"/></scenes>
</scene>)";

TEST(SceneLoader, EveryKindIsReadInItsOrderWhateverTheDocumentOrder) {
  TBuilt built(kOrderScene, 1);
  TScene& scene = built.scene;
  EXPECT_EQ("hall", scene.mName);
  EXPECT_EQ("#_missing_label", scene.mDisplayText);
  EXPECT_EQ("Room_Button_Dummy", scene.mIcon);
  EXPECT_TRUE(scene.bHoScene);  // any non-empty "ho", even "0"
  EXPECT_EQ((std::vector<LS50::str>{"kitchen", "attic"}), scene.GetNeighbourScenes());
  // Both "pics" elements, in document order; the only visible="no" still shows.
  ASSERT_EQ(2u, scene.GetPics().size());
  EXPECT_EQ("lamp", scene.GetPics()[0]->GetName());
  EXPECT_EQ("shade", scene.GetPics()[1]->GetName());
  EXPECT_TRUE(scene.GetPics()[1]->PeekSprite()->IsVisible());
  EXPECT_EQ(1, scene.GetPics()[1]->PeekSprite()->mSpec.blendMode);
  EXPECT_EQ(0, scene.GetPics()[1]->PeekSprite()->mSpec.flags & 8);
  EXPECT_EQ(8, scene.GetPics()[0]->PeekSprite()->mSpec.flags & 8);
  // Zones found their objects and zooms although "clickzones" came first.
  TObject* door = scene.FindObject("door");
  ASSERT_NE(nullptr, door);
  ASSERT_NE(nullptr, door->mClickZone);
  EXPECT_EQ("cur_move", door->mClickZone->mCursor);
  EXPECT_EQ("#_door_tip", door->mClickZone->mCursorText);
  EXPECT_EQ("flyingsausage", door->mClickZone->mTexture);
  TZoom* drawer = scene.FindZoom("drawer");
  ASSERT_NE(nullptr, drawer);
  EXPECT_EQ(drawer->mClickZone, scene.FindClickZone("drawer"));
  EXPECT_TRUE(scene.FindClickZone("drawer")->IsActive());  // only "0" deactivates
  EXPECT_FALSE(scene.FindClickZone("lamp")->IsActive());
  EXPECT_EQ("hall.lamp", scene.FindClickZone("lamp")->mTexture);
  EXPECT_TRUE(scene.FindClickZone("lamp")->bSpriteZone);
  EXPECT_NE(nullptr, scene.FindClickZone("nothing"));
  // The entrance: inactive, named by its scene, with an inactive sparkle.
  ASSERT_EQ(1u, scene.GetHoShines().size());
  EXPECT_EQ("kitchen_ho", scene.GetHoShines()[0]->name);
  EXPECT_FALSE(scene.GetHoShines()[0]->active);
  // The card listener learns the entrance's scene from the loader itself,
  // chapter or no chapter.
  EXPECT_EQ("hall", TCardListener::Instance()->GetSceneForItem("kitchen_ho"));
  EXPECT_EQ(5u, scene.GetClickZones().size());
  // Zoom windows Z1, Z2, drawer, Z4 end up as Z4, Z2, Z1, drawer.
  Names zooms;
  for (TZoom* zoom : scene.GetZooms()) zooms.push_back(zoom->GetZoomName().c_str());
  EXPECT_EQ((Names{"Z4", "Z2", "Z1", "drawer"}), zooms);
  EXPECT_EQ(1u, drawer->GetPics().size());
  EXPECT_FLOAT_EQ(200, drawer->GetClickZones()[0]->mOffset.x);
  // Scripted object: the empty state is skipped, unknown handlers ignored.
  auto* scripted = static_cast<TScriptedObject*>(door);
  EXPECT_EQ("closed", scripted->GetCurrentStateName());
  ASSERT_NE(nullptr, scripted->FindState("closed"));
  EXPECT_EQ(1u, scripted->FindState("closed")->GetScriptCount(1));
  EXPECT_EQ(0u, scripted->FindState("closed")->GetScriptCount(3));
  EXPECT_EQ((std::vector<LS50::str>{"TScriptedObjectState", "door", "closed", "1", "0"}),
            scripted->FindState("closed")->GetScript(1, 0)->mAddress);
  EXPECT_EQ(1u, built.host.complex.size());
  // Triggers and the entry trigger went to the store.
  TGlobalStates& store = built.host.store;
  ASSERT_EQ(3u, store.Triggers().size());
  TTrigger* t1 = store.FindTrigger("t1");
  EXPECT_EQ("OR", t1->mType);  // lower-case "and" is not "AND"
  EXPECT_TRUE(t1->mPersistent && t1->mAlter && t1->mSuspend && t1->mActive);
  EXPECT_EQ(2u, t1->GetScripts().size());
  EXPECT_FALSE(store.FindTrigger("t2")->mActive);
  TTrigger* entry = store.FindTrigger("hall.onenter.trg");
  ASSERT_NE(nullptr, entry);
  EXPECT_TRUE(entry->mSuspend && entry->mPersistent);
  EXPECT_EQ(2u, entry->GetScripts().size());
  EXPECT_EQ("hall", entry->mSceneName);
}

TEST(SceneLoader, PictureModelAndGreenObjectAttributes) {
  const char* xml = R"(
<scene name="s">
  <pics>
    <pic name="b0" blendmode="0"/><pic name="b1" blendmode="1"/><pic name="b2" blendmode="2"/>
    <pic name="b3" blendmode="3"/><pic name="b4" blendmode="4"/><pic name="b5" blendmode="5"/>
    <pic name="b6" blendmode="6"/><pic name="b7" blendmode="7"/><pic name="bn" blendmode="-1"/>
    <pic name="plain" x="3" y="4" alpha="" visible="1"/>
    <pic name="centred" usecenter="0" centerx="9" centery="9" alpha="half" visible="0"/>
    <pic name="anim" ani="1" play="flicker" usecenter="1" centerx="5"/>
    <pic name="spark" type="particle" texture="spark.lua" x="7" y="8" visible="0"/>
  </pics>
  <models><model name="m1" mesh="none" visible="1" x="1" y="2" z="3"/><model name="m2" visible="yes"/></models>
  <zoomwindows><zoomwindow name="z"><pics><pic name="zp" type="particle" texture="k"/></pics></zoomwindow></zoomwindows>
  <objects>
    <green_objects>
      <green_object name="g1" inv_name="ring" drag_cx="12" special="1"/>
      <green_object name="g2" inv_name="coin" inv_text="no_such_label" drag_tex="" inv_texture="inv.coin" special="true"/>
    </green_objects>
    <green_objects_complex name="c" inv_name="ci" inv_text="ct"/>
    <scripted_objects><scripted_object name="box">
      <states first="a"><state name="a"/></states><states first="b"><state name="b"/></states>
    </scripted_object></scripted_objects>
  </objects>
</scene>)";
  TBuilt built(xml, 1);
  TScene& scene = built.scene;
  const struct {
    const char* pic;
    int blend;
  } blends[] = {{"b0", 0}, {"b1", 2}, {"b2", 4}, {"b3", 3}, {"b4", 1}, {"b5", 5}, {"b6", 6}, {"b7", 0}, {"bn", 0}};
  for (const auto& b : blends) EXPECT_EQ(b.blend, scene.FindPic(b.pic)->PeekSprite()->mSpec.blendMode) << b.pic;
  const LS50::TDrawSpec& plain = scene.FindPic("plain")->PeekSprite()->mSpec;
  EXPECT_EQ(8, plain.flags & 8);
  EXPECT_FLOAT_EQ(1.0f, plain.alpha);
  EXPECT_FLOAT_EQ(4, plain.matrix.row[2].y);
  const TPic* centred = scene.FindPic("centred");
  EXPECT_EQ(0, centred->PeekSprite()->mSpec.flags & 8);
  EXPECT_FLOAT_EQ(0, centred->PeekSprite()->mSpec.alpha);
  EXPECT_FALSE(centred->PeekSprite()->IsVisible());
  const TPic* anim = scene.FindPic("anim");
  EXPECT_TRUE(anim->IsAnimated());
  EXPECT_EQ("flicker", anim->mLastPlayed);
  EXPECT_EQ(0, anim->PeekSprite()->mSpec.flags & 8);
  EXPECT_EQ(nullptr, scene.FindPic("spark"));  // a particle, not a picture
  ASSERT_NE(nullptr, scene.GetFXScene()->GetParticle("spark"));
  EXPECT_FALSE(scene.GetFXScene()->GetParticle("spark")->IsVisible());
  EXPECT_NE(nullptr, scene.FindZoom("z")->FindPic("zp"));  // particles are pictures in zooms
  ASSERT_EQ(2u, scene.GetModels().size());
  EXPECT_TRUE(scene.GetModels()[0]->GetSprite()->IsVisible());
  EXPECT_FALSE(scene.GetModels()[1]->GetSprite()->IsVisible());  // only "1" shows a model
  auto* g1 = static_cast<TGreenObject*>(scene.FindObject("g1"));
  EXPECT_FLOAT_EQ(12, g1->mDragSprite->mSpec.centre.x);
  EXPECT_FLOAT_EQ(0, g1->mDragSprite->mSpec.centre.y);
  EXPECT_EQ("ring", g1->mInvText);
  EXPECT_FALSE(g1->bSpecial);
  EXPECT_FALSE(g1->bRedOwned);
  auto* g2 = static_cast<TGreenObject*>(scene.FindObject("g2"));
  EXPECT_EQ("#_no_such_label", g2->mInvText);
  EXPECT_EQ("inv.coin", g2->mDragTexture);
  EXPECT_TRUE(g2->bSpecial);
  ASSERT_EQ(1u, built.host.complex.size());
  EXPECT_TRUE(built.host.complex[0]->mParts.empty());
  auto* box = static_cast<TScriptedObject*>(scene.FindObject("box"));
  EXPECT_EQ("b", box->GetCurrentStateName());
  EXPECT_NE(nullptr, box->FindState("a"));
  EXPECT_NE(nullptr, box->FindState("b"));

  // A saved game: the animation is not started by the description.
  TiXmlElement saved("Gamewindow");
  TBuilt loading(xml, 1, &saved);
  EXPECT_EQ("noplayed", loading.scene.FindPic("anim")->mLastPlayed);
}

TEST(SceneLoader, AnEmptySceneGetsItsDefaults) {
  TBuilt built("<scene/>", 1);
  EXPECT_EQ("", built.scene.mName);
  EXPECT_EQ("Nowhere", built.scene.mDisplayText);
  EXPECT_EQ("Room_Button_Dummy", built.scene.mIcon);
  EXPECT_FALSE(built.scene.bHoScene);
  EXPECT_TRUE(built.scene.GetObjects().empty());
}

// A hidden-object scene: six plain objects (four with silhouettes), a group
// of two, a part set of three, and red objects of the four list types.
const char* kHoScene = R"(
<scene name="study" ho="1">
  <objects>
    <gray_objects>
      <gray_object name="G1" list_name="g1" list_group="tools"/>
      <gray_object name="cup" list_name="cup" list_sil="sil.cup"/>
      <gray_object name="key" list_name="key" list_sil="sil.key"/>
      <gray_object name="pen" list_name="pen" list_sil="sil.pen"/>
      <gray_object name="G2" list_name="g2" list_group="tools"/>
      <gray_object name="hat" list_name="hat" list_sil="sil.hat"/>
      <gray_object name="fan" list_name="fan"/>
      <gray_object name="bow" list_name="bow"/>
      <gray_object name="A1" list_part="p.a1" list_part_N="vase"/>
      <gray_object name="A2" list_part="p.a2" list_part_N="vase"/>
      <gray_object name="A3" list_part="p.a3" list_part_N="vase"/>
    </gray_objects>
    <red_objects>
      <red_object name="parts" list_type="2" random_gray_objects="1"/>
      <red_object name="shapes" list_type="1" random_gray_objects="2" allowed_groups="0"/>
      <red_object name="words" list_type="0" random_gray_objects="3">
        <green_object name="note" inv_name="note" special="false"/>
      </red_object>
      <red_object name="nothing" list_type="5" random_gray_objects="2"/>
      <red_object name="rest" list_type="0" random_gray_objects="5" special="true">
        <green_object name="coin" inv_name="coin"/>
      </red_object>
      <red_object name="late" list_type="0" random_gray_objects="2"/>
      <red_object name="greedy" list_type="0" random_gray_objects="20"/>
      <red_object name="after" list_type="0" random_gray_objects="1"/>
    </red_objects>
  </objects>
  <clickzones><clickzone obj_name="cup" x1="1" y1="2" x2="3" y2="4" cursortext="t"/></clickzones>
</scene>)";

const char* kReds[] = {"parts", "shapes", "words", "nothing", "rest", "late", "greedy", "after"};

// The saved clue cards: each red object's drawn names in one "clue" group.
std::unique_ptr<TiXmlElement> SaveCards(const TBuilt& built) {
  std::unique_ptr<TiXmlElement> root(new TiXmlElement("Gamewindow"));
  auto* decks = new TiXmlElement("carddecklist");
  auto* deck = new TiXmlElement("carddeck");
  deck->SetAttribute("name", "study");
  auto* cards = new TiXmlElement("cardlist");
  for (const char* red : kReds) {
    auto* card = new TiXmlElement("card");
    card->SetAttribute("name", red);
    auto* view = new TiXmlElement("cardview");
    view->SetAttribute("type", 0);
    auto* elements = new TiXmlElement("elementslist");
    auto* group = new TiXmlElement("clue");
    for (const std::string& name : built.Grays(red)) {
      auto* clue = new TiXmlElement("clue");
      clue->SetAttribute("name", name.c_str());
      group->LinkEndChild(clue);
    }
    elements->LinkEndChild(group);
    view->LinkEndChild(elements);
    card->LinkEndChild(view);
    cards->LinkEndChild(card);
  }
  deck->LinkEndChild(cards);
  decks->LinkEndChild(deck);
  auto* clues = new TiXmlElement("ClueSystem");
  clues->LinkEndChild(decks);
  auto* gui = new TiXmlElement("Gui");
  gui->LinkEndChild(clues);
  root->LinkEndChild(gui);
  return root;
}

TEST(SceneLoader, GrayObjectsAreDrawnByListTypeWithGroupsPartsAndTwins) {
  for (unsigned seed : {1u, 7u, 42u, 2024u}) {
    TBuilt built(kHoScene, seed);
    TScene& scene = built.scene;
    // Ungrouped entries count once each; the group counts once before the
    // first red object.
    EXPECT_EQ(10, scene.mHoCount);
    const Names parts = built.Grays("parts");
    ASSERT_EQ(3u, parts.size()) << seed;
    EXPECT_EQ((std::set<std::string>{"A1", "A2", "A3"}), std::set<std::string>(parts.begin(), parts.end()));
    for (const std::string& name : built.Grays("shapes"))
      EXPECT_TRUE(name == "cup" || name == "key" || name == "pen" || name == "hat") << name;
    EXPECT_EQ(2u, built.Grays("shapes").size());
    const Names words = built.Grays("words");
    for (const char* red : {"words", "rest"}) {  // a drawn group brings its mate right after it
      const Names names = built.Grays(red);
      auto first = std::find_if(names.begin(), names.end(), [](const std::string& n) { return n[0] == 'G'; });
      if (first == names.end()) continue;
      ASSERT_NE(names.end(), first + 1);
      EXPECT_EQ(*first == "G1" ? "G2" : "G1", *(first + 1));
    }
    EXPECT_GE(words.size(), 3u);
    EXPECT_TRUE(built.Grays("nothing").empty());
    // Every scene object is on one list only, and owned by that red object.
    std::map<std::string, std::string> owner;
    for (const char* red : kReds)
      for (const std::string& name : built.Grays(red)) {
        EXPECT_TRUE(owner.emplace(name, red).second) << name;
        auto* gray = static_cast<TGrayObject*>(scene.FindObject(name.c_str()));
        ASSERT_NE(nullptr, gray) << name;
        EXPECT_EQ(red, std::string(gray->mRedObjectName.c_str()));
      }
    // "rest" emptied the main list, then took twins of other bases; so did
    // "late". "greedy" ran out of twins and was dropped: what it had went
    // back, and "after" was still read.
    for (const char* red : {"rest", "late"}) {
      const Names names = built.Grays(red);
      EXPECT_GE(names.size(), std::string(red) == "rest" ? 5u : 2u) << red;  // a group is one draw
      for (const std::string& name : names) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, "_alt") != 0) continue;
        EXPECT_NE(nullptr, scene.FindObject(name.c_str()));
        EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), name.substr(0, name.size() - 4))) << name;
      }
    }
    EXPECT_EQ(nullptr, scene.FindObject("greedy"));
    EXPECT_EQ(1u, built.Grays("after").size());
    // The red objects' green objects.
    auto* coin = static_cast<TGreenObject*>(scene.FindObject("coin"));
    ASSERT_NE(nullptr, coin);
    EXPECT_TRUE(coin->bSpecial && coin->bRedOwned);
    EXPECT_EQ("rest", coin->mRedObjectName);
    EXPECT_FALSE(static_cast<TGreenObject*>(scene.FindObject("note"))->bSpecial);
    // A zone for "cup" also gives "cup_alt" a zone when the twin joined.
    if (scene.FindObject("cup_alt")) {
      ASSERT_NE(nullptr, scene.FindObject("cup_alt")->mClickZone);
      EXPECT_EQ(scene.FindClickZone("cup")->mRect.right, scene.FindObject("cup_alt")->mClickZone->mRect.right);
      EXPECT_TRUE(scene.FindClickZone("cup")->bHasTwin);
    }

    // The same seed draws the same lists; a saved card restores them under
    // any seed.
    TBuilt again(kHoScene, seed);
    std::unique_ptr<TiXmlElement> saved = SaveCards(built);
    TBuilt restored(kHoScene, seed + 1000, saved.get());
    for (const char* red : kReds) {
      EXPECT_EQ(built.Grays(red), again.Grays(red)) << red << " seed " << seed;
      EXPECT_EQ(built.Grays(red), restored.Grays(red)) << red << " seed " << seed;
    }
  }
}

TEST(SceneLoader, AllowedGroupsAndEmptyListTypes) {
  const char* scene = R"(
<scene name="s" ho="1"><objects>
  <gray_objects>
    <gray_object name="G1" list_name="g1" list_sil="s1" list_group="grp"/>
    <gray_object name="G2" list_name="g2" list_sil="s2" list_group="grp"/>
  </gray_objects>
  <red_objects>
    <red_object name="names" list_type="0" random_gray_objects="2" allowed_groups="0"/>
    <red_object name="sils" list_type="1" random_gray_objects="2" allowed_groups="0"/>
    <red_object name="empty" list_type="" random_gray_objects="2"/>
  </red_objects>
</objects></scene>)";
  TBuilt built(scene, 3);
  EXPECT_TRUE(built.Grays("names").empty());  // grouped objects do not qualify
  EXPECT_TRUE(built.Grays("sils").empty());   // drawn, but not given
  EXPECT_EQ((Names{"G1", "G2"}).size(), built.Grays("empty").size());
  EXPECT_EQ(1, built.scene.mHoCount);
}

}  // namespace

namespace {
const char* kHintScene = R"(
<scene name="study">
  <pics><pic name="clock" texture="study.clock" x="40" y="50"/></pics>
  <hints>
    <hint name="clock" strategy="pic_center" pic="clock" x="3" y="4" active="no"/>
    <hint name="clock_edge" strategy="pic" pic="clock" x="3" y="4" rx="20" ry="10.9" active="0"/>
    <hint name="lost" strategy="pic" pic="gone" x="12.7" y="abc" type="owl"/>
    <hint name="riddle" strategy="script" x="7" y="8" zoom="desk">ShowRiddle()</hint>
  </hints>
  <shines>
    <shine name="s1" x="12.7" y="30.2" zoom=""/>
    <shine name="s2" x="1" y="2" zoom="desk" active="0"/>
    <shine name="damaged" x="inf" y="-1e30"/>
    <shine name="exponent" x="1e2" y="0x10"/>
  </shines>
</scene>)";
}  // namespace

// A red object asking for far more gray objects than qualify (a damaged
// description) is read at once and gets none.
TEST(SceneLoader, ARedObjectAskingForMillionsIsReadAtOnce) {
  TBuilt built(R"(<scene name="s"><objects><gray_objects><gray_object name="cup" list_name="cup"/></gray_objects>
      <red_objects><red_object name="shapes" list_type="1" random_gray_objects="2000000000"/></red_objects>
      </objects></scene>)", 1);
  EXPECT_TRUE(built.Grays("shapes").empty());
}

// A damaged description repeating a gray object's name: the namesakes and
// their twins stay distinct objects whatever the draw (a twin given while its
// namesake was taken off the list instead was later listed, and deleted,
// twice).
TEST(SceneLoader, RepeatedNamesKeepTheirObjectsApart) {
  const char* scene = R"(<scene name="s"><objects>
      <gray_objects><gray_object name="cup" list_name="cup"/><gray_object name="cup" list_name="cup"/></gray_objects>
      <red_objects>
        <red_object name="first" list_type="0" random_gray_objects="2"/>
        <red_object name="second" list_type="0" random_gray_objects="2"/>
        <red_object name="third" list_type="0" random_gray_objects="1"/>
      </red_objects></objects></scene>)";
  for (unsigned seed = 1; seed <= 16; ++seed) {
    TBuilt built(scene, seed);
    EXPECT_EQ((Names{"cup", "cup"}), built.Grays("first")) << seed;
    EXPECT_EQ((Names{"cup_alt", "cup_alt"}), built.Grays("second")) << seed;
    EXPECT_TRUE(built.Grays("third").empty()) << seed;  // nothing left: dropped
  }
}

TEST(SceneLoader, HintsAndShinesOfTheDescription) {
  TBuilt built(kHintScene, 1);
  const auto& hints = built.scene.GetHints();
  ASSERT_EQ(4u, hints.size());
  const THintItem& centre = *hints[0];
  EXPECT_TRUE(centre.mActive);  // only "0" deactivates
  EXPECT_EQ("butterfly", centre.mType);
  EXPECT_TRUE(centre.bTargetSprite);
  EXPECT_TRUE(centre.bCentre);
  EXPECT_EQ(built.scene.FindPic("clock")->PeekSprite(), centre.mSprite);
  const THintItem& edge = *hints[1];
  EXPECT_FALSE(edge.mActive);
  EXPECT_TRUE(edge.bTargetSprite);
  EXPECT_FALSE(edge.bCentre);
  EXPECT_EQ(LS50::TVec2(20, 10), edge.mRadius);
  EXPECT_EQ("clock", edge.mPic);
  // A missing picture leaves a point target.
  const THintItem& lost = *hints[2];
  EXPECT_FALSE(lost.bTargetSprite);
  EXPECT_EQ("owl", lost.mType);
  EXPECT_EQ(LS50::TVec2(12, 0), lost.GetTargetPosition());
  const THintItem& riddle = *hints[3];
  EXPECT_EQ("ShowRiddle()", riddle.mScript);
  EXPECT_EQ(LS50::TVec2(7, 8), riddle.GetTargetPosition());
  EXPECT_TRUE(riddle.bInZoom);
  EXPECT_EQ("desk", riddle.mZoomName);
  EXPECT_FALSE(hints[0]->bInZoom);

  const auto& shines = built.scene.GetShines();
  ASSERT_EQ(4u, shines.size());
  EXPECT_TRUE(shines[0]->mActive);
  EXPECT_FALSE(shines[0]->bInZoom);
  EXPECT_EQ(LS50::TVec2(12, 30), shines[0]->GetPosition());
  EXPECT_FALSE(shines[1]->mActive);
  EXPECT_EQ("desk", shines[1]->mZoomName);
  // Whole numbers by the integer rules: text reads as 0 and the digits
  // before an exponent, a decimal point or a hexadecimal "x" count.
  EXPECT_EQ(LS50::TVec2(0, -1), shines[2]->GetPosition());
  EXPECT_EQ(LS50::TVec2(1, 0), shines[3]->GetPosition());
}

namespace {
const char* kCardScene = R"(
<scene name="study" ho="1">
  <objects>
    <gray_objects>
      <gray_object name="cup" list_name="cup"/>
      <gray_object name="key" list_name="key"/>
    </gray_objects>
    <red_objects>
      <red_object name="words" list_type="0" random_gray_objects="2">
        <green_object name="note" inv_name="note_item"/>
        <green_object name="seal" inv_name="seal_item"/>
      </red_object>
    </red_objects>
  </objects>
  <clickzones>
    <clickzone obj_name="cup" type="rect" x1="10" y1="20" x2="30" y2="40"/>
    <clickzone obj_name="words" type="rect" x1="100" y1="100" x2="200" y2="300"/>
  </clickzones>
  <hints><hint name="key" x="7" y="8"/><hint name="free" x="1" y="1"/></hints>
  <shines><shine name="free_shine" x="3" y="4"/></shines>
</scene>)";
}  // namespace

// The scene's red objects give one card each: hints made from click zones
// or taken from the description, the rest custom; the deck lists the
// gray and green objects.
TEST(SceneLoader, ClueCardObjectsGiveHintShineLevelsAndADeck) {
  TBuilt built(kCardScene, 1);
  std::unique_ptr<THintLevels> hints(built.scene.BuildHintLevel());
  ASSERT_EQ(1u, hints->mCards.size());
  THintCards* card = hints->mCards[0];
  EXPECT_EQ("words", card->mName);
  ASSERT_NE(nullptr, card->GetOwnHint());
  EXPECT_EQ(LS50::TVec2(150, 200), card->GetOwnHint()->GetTargetPosition());
  std::map<std::string, LS50::TVec2> targets;
  for (const THintItem* hint : card->mHints) targets[hint->mName.c_str()] = hint->GetTargetPosition();
  ASSERT_EQ(2u, targets.size());  // no zones for the green objects: no hints
  EXPECT_EQ(LS50::TVec2(20, 30), targets["cup"]);
  EXPECT_EQ(LS50::TVec2(7, 8), targets["key"]);  // the described one
  ASSERT_EQ(1u, hints->mCustomHints.size());
  EXPECT_EQ("free", hints->mCustomHints[0]->mName);

  std::unique_ptr<TShineLevels> shines(built.scene.BuildShineLevel());
  ASSERT_EQ(1u, shines->mCards.size());
  EXPECT_FALSE(shines->mCards[0]->GetOwnShine()->mActive);
  ASSERT_EQ(1u, shines->mCustomShines.size());

  std::unique_ptr<cdb_CardDeck> deck(built.scene.BuildCardDeck());
  EXPECT_EQ("study", deck->name);
  ASSERT_EQ(1u, deck->cards.size());
  EXPECT_EQ(0, deck->cards[0]->type);
  // The card stands for the last green object's item, by its inventory name.
  EXPECT_EQ("seal_item", deck->cards[0]->item);
  ASSERT_EQ(4u, deck->cards[0]->elements.size());
  EXPECT_EQ("green", deck->cards[0]->elements[2].kind);
  EXPECT_EQ("note", deck->cards[0]->elements[2].name);
  // A hidden-object scene's card waits on the stack until its item is
  // found; the flag between open and visible is never set, and nothing
  // starts picked.
  EXPECT_TRUE(deck->cards[0]->stacked);
  EXPECT_FALSE(deck->cards[0]->open);
  EXPECT_FALSE(deck->cards[0]->further);
  EXPECT_FALSE(deck->cards[0]->visible);
  for (const cdb_Element& element : deck->cards[0]->elements) EXPECT_FALSE(element.picked);
}

// Without red objects every described hint is a custom one, in description
// order; shines go by name: the later of two namesakes, in name order.
TEST(SceneLoader, LevelsOfASceneWithoutClueCardObjects) {
  TBuilt built(R"(
<scene name="cellar">
  <hints><hint name="b" x="1"/><hint name="a" x="2"/><hint name="b" x="3"/></hints>
  <shines><shine name="b" x="1"/><shine name="a" x="2"/><shine name="b" x="9"/></shines>
</scene>)",
               1);
  std::unique_ptr<THintLevels> hints(built.scene.BuildHintLevel());
  EXPECT_TRUE(hints->mCards.empty());
  std::vector<std::pair<std::string, float>> custom;
  for (const THintItem* hint : hints->mCustomHints) custom.emplace_back(hint->mName.c_str(), hint->GetTargetPosition().x);
  EXPECT_EQ((std::vector<std::pair<std::string, float>>{{"b", 1}, {"a", 2}, {"b", 3}}), custom);
  EXPECT_TRUE(built.scene.GetHints().empty());

  std::unique_ptr<TShineLevels> shines(built.scene.BuildShineLevel());
  EXPECT_TRUE(shines->mCards.empty());
  custom.clear();
  for (const TShineItem* shine : shines->mCustomShines) custom.emplace_back(shine->mName.c_str(), shine->GetPosition().x);
  EXPECT_EQ((std::vector<std::pair<std::string, float>>{{"a", 2}, {"b", 9}}), custom);
  EXPECT_TRUE(built.scene.GetShines().empty());

  std::unique_ptr<cdb_CardDeck> deck(built.scene.BuildCardDeck());
  EXPECT_EQ("cellar", deck->name);
  EXPECT_TRUE(deck->cards.empty());
}

// A scene's clue card through the display's clue part: the card opens, its
// objects are hinted at while listed, finding them all collects the card
// and hands its item out, and the whole state comes back from a save.
TEST(SceneLoader, ClueCardOfASceneFromOpeningToCollection) {
  TBuilt built(kCardScene, 1);
  THintTestWorld world;
  TClueHud hud(&world, 0);
  hud.AddScene(&built.scene);
  hud.SetActiveRoom("study");
  hud.GetClues()->OpenCard("words");
  hud.SetActiveClueHint("words", true);
  // No player profile here: the bar fills at the slower pace, in 210 s.
  for (int i = 0; i < 210 * 60 + 5; ++i) hud.Update(1 / 60.0f);
  EXPECT_TRUE(hud.GetHints()->GetIndicator()->IsFull());
  EXPECT_TRUE(hud.ClueInList("words", "cup"));
  ASSERT_TRUE(hud.OnMouseDown(LS50::TPoint{97, 54}, false));
  const LS50::str hinted = world.Last().GetStr("objectname");
  EXPECT_TRUE(hinted == "cup" || hinted == "key") << hinted.c_str();

  TiXmlElement saved("Gui");
  hud.GetClues()->HideClueImage("words", "cup");
  for (int i = 0; i < 60; ++i) hud.Update(1 / 60.0f);
  hud.Save(&saved);
  built.recorder.Take();
  for (const char* name : {"key", "note", "seal"}) hud.GetClues()->HideClueImage("words", name);
  for (int i = 0; i < 60; ++i) hud.Update(1 / 60.0f);
  std::vector<std::string> scripts;
  for (const TPosted& posted : built.recorder.Take()) scripts.push_back(posted.scriptName.c_str());
  EXPECT_NE(scripts.end(), std::find(scripts.begin(), scripts.end(), "PickUpWindow"));

  TBuilt again(kCardScene, 1);
  TClueHud restored(&world, 0);
  restored.AddScene(&again.scene);
  restored.Load(&saved);
  EXPECT_TRUE(restored.GetClues()->IsCardOpen("words"));
  EXPECT_TRUE(restored.GetHints()->GetDB()->mLevels[0]->mCards[0]->bOpen);
  EXPECT_TRUE(restored.ClueInList("words", "key"));
}
