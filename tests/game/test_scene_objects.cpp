// Scene objects: what gray, green, red and scripted objects post when
// clicked, scripted-object states and their saved run states.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "message_recorder.h"
#include "scene/click_zone.h"
#include "scene/fx_scene.h"
#include "scene/red_object.h"
#include "scene/scene.h"
#include "scene/scene_object.h"
#include "scene/scripted_object.h"
#include "scene/phased_script.h"

namespace {

// The tests drive objects directly and then look at what the recorder caught, so no handler runs
// and no script is executed here.
class SceneObjects : public ::testing::Test {
 protected:
  // The scripts of posted "GenericScript" messages, as "state/event/index".
  std::vector<std::string> Scripts() {
    // Taking the posts also empties the recorder, so each call returns only what was posted since
    // the previous one. Expectations therefore depend on the order of the calls.
    std::vector<std::string> out;
    for (const TPosted& p : recorder.Take()) {
      auto* script = static_cast<TPhasedScript*>(p.scriptObject);
      // Posts without a script object are skipped, so an empty result means that no script was
      // posted, not that nothing was.
      if (script)
        out.push_back(std::string(script->mAddress[2].c_str()) + "/" + script->mAddress[3].c_str() + "/" +
                      script->mAddress[4].c_str());
    }
    return out;
  }
  // Must stay declared before the recorder, which receives its address: members are built in this
  // order and destroyed in reverse.
  LS50::TWindowManager manager;
  TMessageRecorder recorder{&manager};
};

using Posts = std::vector<std::string>;

// Builds a door whose two states each hold one script for events 0, 1 and 2. In the tests these
// answer entering, clicking and using an object, so a click while closed is recorded as
// "closed/1/0". The caller owns the result.
TScriptedObject* Door() {
  auto* door = new TScriptedObject("door");
  for (const char* name : {"closed", "open"}) {
    auto* state = new TScriptedObjectState;
    state->mName = name;
    door->AddState(state);
    for (int event = 0; event < 3; ++event) {
      auto* script = new TPhasedScript;
      // Two phases: a save between them has one to resume at.
      script->AddPhase("x = 1");
      script->AddPhase("x = 2");
      state->AddScript(event, script);
    }
  }
  door->SetFirstState("closed");
  return door;
}

TEST_F(SceneObjects, ScriptedObjectsEnterOnceAndChangeStateLoudlyOrSilently) {
  std::unique_ptr<TScriptedObject> door(Door());
  door->Update(0);
  door->Update(0.016f);
  door->Start();
  // Two updates and a start still give a single entry post.
  EXPECT_EQ((Posts{"closed/0/0"}), Scripts());
  EXPECT_TRUE(door->OnMouseClick());
  EXPECT_TRUE(door->OnUseObject("key"));
  EXPECT_TRUE(door->OnMouseEnter());  // no scripts for event 3
  EXPECT_EQ((Posts{"closed/1/0", "closed/2/0"}), Scripts());
  // Setting the state the door is already in posts no second entry, even when loud.
  door->SetState("closed", true);
  EXPECT_EQ(Posts{}, Scripts());
  door->SetState("open", false);
  door->Update(0);
  EXPECT_EQ(Posts{}, Scripts());  // silent: never entered
  door->SetState("closed", true);
  EXPECT_EQ((Posts{"closed/0/0"}), Scripts());
  // No state has this name. Afterwards a click returns false and posts nothing, where it returned
  // true in a known state.
  door->SetState("gone", true);
  EXPECT_FALSE(door->OnMouseClick());
  EXPECT_EQ(Posts{}, Scripts());
}

TEST_F(SceneObjects, ScriptedObjectsRestoreStatesAndScriptsByEventAndIndex) {
  std::unique_ptr<TScriptedObject> door(Door());
  door->SetState("open", true);
  // Puts only the click script into a running state at phase 1; the script for event 2 stays
  // untouched as the control for the checks after loading.
  door->FindState("open")->GetScript(1, 0)->SetState(true, true, false, 1);
  TiXmlElement list("scriptedobjects");
  door->Save(&list);
  // Discards the entry post made by the loud change to "open", which would otherwise show up in
  // the check on the loaded door.
  Scripts();
  std::unique_ptr<TScriptedObject> loaded(Door());
  loaded->Load(list.FirstChildElement("scriptedobject"));
  EXPECT_EQ("open", loaded->GetCurrentStateName());
  EXPECT_TRUE(loaded->IsEntered());
  loaded->Update(0);
  EXPECT_EQ(Posts{}, Scripts());  // "stateinit" 1: no entry again
  EXPECT_TRUE(loaded->FindState("open")->GetScript(1, 0)->mRunning);
  EXPECT_EQ(1, loaded->FindState("open")->GetScript(1, 0)->mCurrentPhase);
  EXPECT_FALSE(loaded->FindState("open")->GetScript(2, 0)->mRunning);
}

TEST_F(SceneObjects, ClickTablesOfGrayGreenAndRedObjects) {
  // The four numbers are two corners, not a corner and a size: the posted centre is (10 + 50) / 2
  // = 30 and (20 + 60) / 2 = 40.
  TClickZone zone(true, "x", "rect", {}, 10, 20, 50, 60, false, false);
  TGrayObject gray("cup", {});
  gray.mClickZone = &zone;
  gray.mRedObjectName = "card";
  // With no red object name this one posts "GreenObjectClicked1", while the ring, tied to "card",
  // posts "GreenObjectClicked".
  TGreenObject free("coin", "coin_inv", {}, {}, {}, 0, 0);
  free.mClickZone = &zone;
  TGreenObject owned("ring", "ring_inv", {}, {}, {}, 0, 0);
  owned.mClickZone = &zone;
  owned.mRedObjectName = "card";
  owned.SetZoom("drawer", LS50::TVec2(200, 150));
  TRedObject red("card");
  red.mClickZone = &zone;
  EXPECT_FALSE(gray.OnMouseClick());
  EXPECT_FALSE(free.OnMouseClick());
  EXPECT_FALSE(owned.OnMouseClick());
  EXPECT_FALSE(red.OnMouseClick());
  EXPECT_FALSE(gray.OnMouseEnter());
  std::vector<TPosted> posted = recorder.Take();
  // Four clicks give four posts, so the hover added none. The assertion also guards the indexing
  // below.
  ASSERT_EQ(4u, posted.size());
  const char* names[] = {"GrayObjectClicked", "GreenObjectClicked1", "GreenObjectClicked", "RedObjectClicked"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(names[i], posted[i].scriptName);
  const TLuaTableWrapper& g = *posted[0].params;
  EXPECT_EQ("cup", g.GetStr("name"));
  EXPECT_EQ("card", g.GetStr("redobjectname"));
  EXPECT_DOUBLE_EQ(30, g.GetDouble("x", 0));
  EXPECT_DOUBLE_EQ(40, g.GetDouble("y", 0));
  EXPECT_EQ("false", g.GetStr("inzoom"));
  EXPECT_EQ("", g.GetStr("zoomname"));
  // The zoom table is present even outside a zoom; the default of -1 tells a stored 0 from a
  // missing key.
  EXPECT_DOUBLE_EQ(0, g.FindChild("zoom")->GetDouble("x", -1));
  const TLuaTableWrapper& o = *posted[2].params;
  EXPECT_EQ("ring_inv", o.GetStr("inv_name"));
  EXPECT_EQ("true", o.GetStr("inzoom"));
  EXPECT_DOUBLE_EQ(150, o.FindChild("zoom")->GetDouble("y", 0));
  EXPECT_DOUBLE_EQ(0.8, o.GetDouble("scale_start", 0));  // no texture: at most 80 pixels
  EXPECT_DOUBLE_EQ(1.5, o.GetDouble("scale_dest", 0));
  EXPECT_EQ("gui.circle.tex", o.GetStr("circle"));
  const TLuaTableWrapper& r = *posted[3].params;
  // The "unset" default shows that the key exists and holds an empty string.
  EXPECT_EQ("", r.GetStr("state", "unset"));
  EXPECT_EQ("", r.GetStr("value", "unset"));
  EXPECT_FALSE(r.Has("redobjectname"));
}

TEST_F(SceneObjects, PickedItemsMarkTheirCardAndEntrancesSwitchOff) {
  TScene scene(nullptr);
  auto* red = new TRedObject("card");
  red->SetItemFound(false);
  // The card lists the object's name, "ring", whereas picks report the inventory name, "ring_inv";
  // the green object added to the scene links the two.
  red->mGreenObjects.push_back("ring");
  scene.AddObject(new TGreenObject("ring", "ring_inv", {}, {}, {}, 0, 0));
  scene.AddObject(red);
  scene.OnItemPicked("other_inv");
  EXPECT_FALSE(red->bItemFound);
  scene.OnItemPicked("ring_inv");
  // A repeated pick must not add a second entry to the collected items.
  scene.OnItemPicked("ring_inv");
  EXPECT_TRUE(red->bItemFound);
  EXPECT_EQ((std::vector<LS50::str>{"ring_inv"}), scene.mCollectedItems);
  EXPECT_EQ("ring_inv", scene.ActivateCardForItem("ring_inv"));
  scene.ForgetCollectedItem("ring_inv");
  EXPECT_EQ("", scene.ActivateCardForItem("ring_inv"));
  TiXmlElement root("Chapter");
  TiXmlElement* saved = scene.Save(&root);
  // The list element is written even when no items remain, and the chained call relies on that.
  EXPECT_EQ(nullptr, saved->FirstChildElement("itemslist")->FirstChildElement("item"));

  // Without a profile in game mode 0 there are no sparkles; switching an
  // entrance off disables its zone.
  scene.AddClickZone(new TClickZone(true, "ho_shelf", "rect", {}, 0, 0, 10, 10, true, false));
  // The shine and the zone share the name "ho_shelf", by which the later switch-off reaches the
  // zone.
  scene.AddHoShine(0, 0, 10, 10, "ho_shelf");
  scene.ActivateHoShine("ho_shelf", true);
  EXPECT_FALSE(scene.GetHoShines()[0]->active);
  scene.Activate();
  EXPECT_EQ(0u, scene.GetFXScene()->GetCount());
  scene.DeactivateHoShine("ho_shelf");
  EXPECT_FALSE(scene.GetClickZones()[0]->IsActive());
}

}  // namespace
