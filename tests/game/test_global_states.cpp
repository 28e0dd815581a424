// The global-state store: values, trigger tests and runs, saving and loading.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <vector>

#include "base/script_messages.h"
#include "scene/global_states.h"
#include "scene/phased_script.h"
#include "scene/trigger.h"
#include "message_recorder.h"
#include "ui/window_manager.h"

namespace {

// A trigger's run posts its script; the bed reads the posts off the queue.
struct TriggerBed {
  // Declared before the recorder, which is built with its address; members are built in this order
  // and destroyed in reverse.
  LS50::TWindowManager manager;
  TMessageRecorder recorder{&manager};
  TGlobalStates store;
  std::vector<LS50::str> runs;
  // Gives the trigger a single script with a single phase and returns it, so that a test can still
  // add conditions and set flags once it is in the store.
  TTrigger* Add(const char* name, const char* type, const char* scene = "bg1") {
    auto* trigger = new TTrigger(name, scene, type);
    auto* script = new TPhasedScript;
    script->AddPhase("x = 1");
    trigger->AddScript(script);
    store.AddTrigger(trigger);
    return trigger;
  }
  // Moves new posts into the running list. Only a "GenericScript" post is known to carry a
  // TPhasedScript, so the kind is checked before the cast.
  const std::vector<LS50::str>& Runs() {
    for (const TPosted& posted : recorder.Take())
      if (posted.kind == "GenericScript") runs.push_back(static_cast<TPhasedScript*>(posted.scriptObject)->mAddress[1]);
    // The list is not emptied between calls, so its size is the total since the bed was made.
    return runs;
  }
};

TEST(GlobalStatesTest, ValuesDefaultsAndRemoval) {
  TGlobalStates store;
  EXPECT_EQ("dflt", store.Get("a", "dflt"));
  store.SetSilently("a", "");
  EXPECT_EQ("", store.Get("a", "dflt"));  // empty stored value wins over the default
  store.Set("a", "x");
  EXPECT_EQ("x", store.Get("a", ""));
  store.Remove("a", false);
  EXPECT_EQ("gone", store.Get("a", "gone"));
  store.Remove("never", true);  // absent names do nothing
  store.SetSilently("b", "1");
  store.Clear();
  EXPECT_TRUE(store.States().empty());
}

TEST(GlobalStatesTest, AndTriggerRunsOnceInTheNextUpdateWhenAllConditionsMet) {
  TriggerBed bed;
  TTrigger* trigger = bed.Add("open_door", "AND");
  trigger->AddCondition("key.state", "taken");
  trigger->AddCondition("door.state", "touched");
  bed.store.Set("key.state", "none");  // another value: able to run
  bed.store.Set("key.state", "taken");
  bed.store.UpdateTriggers();
  EXPECT_TRUE(bed.Runs().empty());
  bed.store.Set("door.state", "touched");
  EXPECT_TRUE(bed.Runs().empty());  // scripts never run inside Set
  bed.store.UpdateTriggers();
  bed.store.UpdateTriggers();
  // Two updates passed with both conditions met, yet one run is counted, because the trigger went
  // inactive after it.
  ASSERT_EQ(1u, bed.Runs().size());
  EXPECT_FALSE(trigger->mActive);  // not persistent
}

TEST(GlobalStatesTest, OrTriggerWithAlterRemovesItsConditionStates) {
  TriggerBed bed;
  TTrigger* trigger = bed.Add("any", "OR");
  trigger->AddCondition("a", "1");
  trigger->AddCondition("b", "1");
  // With this flag a run takes the condition states out of the store. Only "a" was set to its
  // value, which is enough for OR.
  trigger->mAlter = true;
  trigger->mPersistent = true;
  bed.store.Set("a", "0");
  bed.store.Set("a", "1");
  bed.store.UpdateTriggers();
  EXPECT_EQ(1u, bed.Runs().size());
  EXPECT_EQ("absent", bed.store.Get("a", "absent"));
  // Being persistent, it stays active after its run, unlike the trigger in the test before.
  EXPECT_TRUE(trigger->mActive);
}

TEST(GlobalStatesTest, TriggerLookupTurnOffAndSceneDisable) {
  TriggerBed bed;
  TTrigger* first = bed.Add("t", "AND", "bg1");
  TTrigger* second = bed.Add("t", "AND", "bg2");
  // With two triggers of one name, the lookup gives the one added first.
  EXPECT_EQ(first, bed.store.FindTrigger("t"));
  EXPECT_EQ(nullptr, bed.store.FindTrigger("none"));
  bed.store.TurnOffTrigger("t");  // every trigger of the name
  EXPECT_FALSE(first->mActive);
  EXPECT_FALSE(second->mActive);
  // Switched on again by hand, so that the inactive flag checked below can only come from
  // disabling the scene.
  second->mActive = true;
  bed.store.DisableSceneTriggers("bg2");
  EXPECT_TRUE(second->mRemoved);
  EXPECT_FALSE(second->mActive);
  // Disabling marks a trigger as removed but leaves it in the list; saving is what passes over it.
  EXPECT_EQ(2u, bed.store.Triggers().size());
}

TEST(GlobalStatesTest, SaveSortsStatesSkipsRemovedTriggersAndLoadRunsNoTest) {
  TriggerBed bed;
  TTrigger* kept = bed.Add("kept", "AND", "bg1");
  kept->AddCondition("z", "1");
  bed.Add("dropped", "AND", "bg2");
  bed.store.DisableSceneTriggers("bg2");
  // "0" is not the value the condition wants, so it makes the trigger able to run without meeting
  // it; this is the canrun "1" found in the saved element.
  bed.store.Set("z", "0");
  bed.store.Set("b", "2");
  bed.store.Set("a", "1");
  TiXmlElement root("Chapter");
  TiXmlElement* saved = bed.store.Save(&root);
  ASSERT_EQ(saved, root.FirstChildElement("GlobalStates"));
  std::vector<std::string> names;
  for (const TiXmlElement* s = saved->FirstChildElement("states")->FirstChildElement("state"); s;
       s = s->NextSiblingElement("state"))
    names.push_back(s->Attribute("name"));
  // Set in the order z, b, a and written as a, b, z, so the saved text does not depend on the
  // order of play.
  EXPECT_EQ((std::vector<std::string>{"a", "b", "z"}), names);
  const TiXmlElement* trigger = saved->FirstChildElement("triggers")->FirstChildElement("trigger");
  ASSERT_NE(nullptr, trigger);
  EXPECT_STREQ("kept", trigger->Attribute("name"));
  EXPECT_STREQ("1", trigger->Attribute("canrun"));
  EXPECT_EQ(nullptr, trigger->NextSiblingElement("trigger"));

  TriggerBed other;
  TTrigger* restored = other.Add("kept", "AND");
  restored->AddCondition("z", "1");
  other.store.SetSilently("old", "x");
  other.store.Load(saved);
  EXPECT_EQ("none", other.store.Get("old", "none"));  // cleared first
  EXPECT_EQ("0", other.store.Get("z", ""));
  EXPECT_TRUE(restored->mCanRun);
  // A null element changes nothing: the states loaded before it are still there, not cleared as
  // they are by a real load.
  other.store.Load(nullptr);
  EXPECT_EQ("2", other.store.Get("b", ""));
}

}  // namespace
