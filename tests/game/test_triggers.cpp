// Triggers over the global-state store: AND and OR logic, re-arming of
// persistent triggers, one-shot triggers, alter, script addresses, and the
// re-run of a suspend trigger after a load.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "message_recorder.h"
#include "scene/global_states.h"
#include "scene/phased_script.h"
#include "scene/trigger.h"

namespace {

// Members are built in this order and destroyed in reverse: the recorder takes the manager's
// address, so the manager must stand before it.
struct TBed {
  LS50::TWindowManager manager;
  TMessageRecorder recorder{&manager};
  TGlobalStates store;
  // Hands back a borrowed pointer: nothing here deletes the trigger or its scripts once they are
  // passed on, and the tests use the pointer while the bed lives.
  TTrigger* Add(const char* name, bool persistent, bool alter, const char* logic,
                std::initializer_list<std::pair<const char*, const char*>> conditions, const char* scene = "hall") {
    auto* trigger = new TTrigger;
    trigger->Init(name, persistent, alter, true, scene);
    trigger->mType = logic;
    for (const auto& condition : conditions) trigger->AddCondition(condition.first, condition.second);
    // Two scripts per trigger, so one firing shows the index and order of its posts: "door/0",
    // then "door/1".
    for (int i = 0; i < 2; ++i) {
      auto* script = new TPhasedScript;
      // Three phases: a save between them has one to resume at.
      for (const char* phase : {"x = 1", "x = 2", "x = 3"}) script->AddPhase(phase);
      trigger->AddScript(script);
    }
    store.AddTrigger(trigger);
    return trigger;
  }
  // Posted scripts of one frame, as "trigger/index".
  std::vector<std::string> Frame() {
    // The tests expect an empty list right after a frame that fired, so each call must see only
    // the posts of its own update.
    store.Update();
    std::vector<std::string> posted;
    for (const TPosted& message : recorder.Take()) {
      // The cast is unchecked: it holds only while every message recorded in a bed carries a
      // phased script.
      auto* script = static_cast<TPhasedScript*>(message.scriptObject);
      // The address reads {"Trigger", "door", "1"}, so parts 1 and 2 give "door/1".
      posted.push_back(std::string(script->mAddress[1].c_str()) + "/" + script->mAddress[2].c_str());
    }
    return posted;
  }
};

using Posts = std::vector<std::string>;

TEST(Triggers, AndFiresOnceWhenAllHoldAndPersistentOnesReArmOnAChange) {
  TBed bed;
  TTrigger* trigger = bed.Add("door", true, false, "AND", {{"A", "1"}, {"B", "2"}});
  bed.store.Set("A", "1");
  EXPECT_EQ(Posts{}, bed.Frame());
  bed.store.Set("B", "2");
  EXPECT_EQ((Posts{"door/0", "door/1"}), bed.Frame());
  bed.store.Set("A", "1");  // the same value again: still disarmed
  EXPECT_EQ(Posts{}, bed.Frame());
  // No frame runs between these two calls, and the next one finds A at 1 as before. It fires all
  // the same, so the changes themselves re-arm the trigger, not a frame that saw the condition
  // fail.
  bed.store.Set("A", "0");
  bed.store.Set("A", "1");
  EXPECT_EQ((Posts{"door/0", "door/1"}), bed.Frame());
  EXPECT_TRUE(trigger->mActive);
  EXPECT_EQ(Posts{}, bed.Frame());
}

TEST(Triggers, OneShotOrAlterAndEmptyAnd) {
  // first holds the posts after A becomes 1, again those after A goes to 0 and back. B is never
  // set, so the OR rows fire on A alone.
  struct TCase {
    const char* logic;
    bool persistent, alter;
    Posts first, again;
    bool activeAfter;
    const char* stateAfter;
  };
  // The rows differ in one point at a time: a one-shot trigger ends inactive, the lower-case "or"
  // works like "OR", and an altering trigger takes its state out of the store when it fires.
  const TCase cases[] = {
      {"OR", false, false, {"t/0", "t/1"}, {}, false, "1"},
      {"or", true, false, {"t/0", "t/1"}, {"t/0", "t/1"}, true, "1"},
      {"OR", true, true, {"t/0", "t/1"}, {"t/0", "t/1"}, true, "gone"},
      {"AND", true, false, {}, {}, true, "1"},  // B never holds
  };
  for (const TCase& c : cases) {
    TBed bed;
    TTrigger* trigger = bed.Add("t", c.persistent, c.alter, c.logic, {{"A", "1"}, {"B", "2"}});
    bed.store.Set("A", "1");
    EXPECT_EQ(c.first, bed.Frame()) << c.logic;
    // The second argument is the fallback for a state that does not exist. This must be read
    // before A is set again below, which would bring a removed state back.
    EXPECT_EQ(c.stateAfter, bed.store.Get("A", "gone")) << c.logic;
    bed.store.Set("A", "0");
    bed.store.Set("A", "1");
    EXPECT_EQ(c.again, bed.Frame()) << c.logic;
    EXPECT_EQ(c.activeAfter, trigger->mActive) << c.logic;
  }
  TBed bed;
  // A plain loop over no conditions would find them all true and fire; the expected result is the
  // opposite.
  bed.Add("none", true, false, "AND", {});
  bed.store.Set("A", "1");
  EXPECT_EQ(Posts{}, bed.Frame());  // no condition never fires under AND
}

TEST(Triggers, ScriptsCarryTheirAddressAndKeepTheirRunStateThroughASave) {
  TBed bed;
  TTrigger* trigger = bed.Add("door", true, false, "AND", {{"A", "1"}});
  EXPECT_EQ((std::vector<LS50::str>{"Trigger", "door", "1"}), trigger->GetScript(1)->mAddress);
  // Add gives each trigger scripts 0 and 1, so 2 is the first index past the end and yields null.
  EXPECT_EQ(nullptr, trigger->GetScript(2));
  // Only script 1 is changed; script 0 keeps its start state and shows later that a load does not
  // mix the two up.
  trigger->GetScript(1)->SetState(true, true, false, 2);
  // No frame follows before the save, so the trigger is stored while due but not yet fired.
  bed.store.Set("A", "1");
  TiXmlElement root("Chapter");
  bed.store.Save(&root);

  TBed other;
  // The trigger is added again under the same name before the load, which puts the saved state
  // into this existing object.
  TTrigger* restored = other.Add("door", true, false, "AND", {{"A", "1"}});
  other.store.Load(root.FirstChildElement("GlobalStates"));
  EXPECT_EQ(2, restored->GetScript(1)->mCurrentPhase);
  EXPECT_TRUE(restored->GetScript(1)->mRunning);
  EXPECT_EQ(0, restored->GetScript(0)->mCurrentPhase);
  EXPECT_TRUE(restored->mCanExecute);  // scheduled when saved: fires on the next frame
  EXPECT_EQ((Posts{"door/0", "door/1"}), other.Frame());

  // A saved script is matched by its address's last component as text: a
  // damaged "1x" restores no script, though it starts with the digit 1.
  TiXmlElement* saved = root.FirstChildElement("GlobalStates")
                            ->FirstChildElement("triggers")
                            ->FirstChildElement("trigger")
                            ->FirstChildElement("phasedscripts")
                            ->FirstChildElement("phased_script")
                            ->NextSiblingElement("phased_script");
  TiXmlElement* last = nullptr;
  for (TiXmlElement* sub = saved->FirstChildElement("address")->FirstChildElement(); sub;
       sub = sub->NextSiblingElement())
    last = sub;
  // Both asserts stop the test before the edit if the walk did not end at script 1's index.
  ASSERT_NE(nullptr, last);
  ASSERT_STREQ("1", last->Attribute("v"));
  last->SetAttribute("v", "1x");
  // A fresh bed, because the one above already holds the restored phase 2 and would hide a script
  // that was skipped.
  TBed damaged;
  TTrigger* untouched = damaged.Add("door", true, false, "AND", {{"A", "1"}});
  damaged.store.Load(root.FirstChildElement("GlobalStates"));
  EXPECT_EQ(0, untouched->GetScript(1)->mCurrentPhase);
  EXPECT_FALSE(untouched->GetScript(1)->mRunning);
}

TEST(Triggers, ASuspendTriggerRePostsOnTheFirstFrameAfterALoadInItsScene) {
  for (const char* location : {"hall", "attic"}) {
    TBed bed;
    TTrigger* entry = bed.Add("hall.onenter.trg", true, false, "AND", {{"player.location", "hall"}});
    // Set only on the trigger that is saved; the one built below never gets it, so its pending
    // mark can come only from the load.
    entry->mSuspend = true;
    bed.store.Set("player.location", "hall");
    // Having fired, the trigger is disarmed when saved, so the post after the load is not an
    // ordinary firing.
    EXPECT_EQ((Posts{"hall.onenter.trg/0", "hall.onenter.trg/1"}), bed.Frame());
    TiXmlElement root("Chapter");
    bed.store.Save(&root);

    TBed other;
    TTrigger* restored = other.Add("hall.onenter.trg", true, false, "AND", {{"player.location", "hall"}});
    other.store.Load(root.FirstChildElement("GlobalStates"));
    // Replaces the loaded location before the first frame without clearing the pending mark. With
    // "attic" the player is no longer in the trigger's scene, "hall", and nothing is posted.
    other.store.SetSilently("player.location", location);
    EXPECT_TRUE(restored->mPending);
    const Posts expected = std::string(location) == "hall" ? Posts{"hall.onenter.trg/0", "hall.onenter.trg/1"} : Posts{};
    EXPECT_EQ(expected, other.Frame()) << location;
    // The mark goes after one frame even in the attic, where nothing was posted.
    EXPECT_FALSE(restored->mPending);
    EXPECT_EQ(Posts{}, other.Frame());
  }
}

}  // namespace
