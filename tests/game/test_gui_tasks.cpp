// The in-game GUI's tasks: tip geometry and life, the tutorial switch
// dialog, and the dialogue letterbox's state machine through the launcher's
// globals, with a stand-in display.
#include <cmath>

#include "base/settings.h"
#include "core/services/prefs_db.h"
#include "gui/hud_link.h"
#include "gui/pickup_window.h"
#include "gui/popup_tutorial.h"
#include "gui/tutorial_enable_dialog.h"
#include "gui/wide_fx_panel.h"
#include "gui/wide_fx_task.h"
#include "task_test_support.h"
#include "ui/text_graphic.h"
#include "window_test_bed.h"

using namespace LS50;

namespace {

// Runs GUI tasks through the Lua calls that start them and checks their state after chosen time
// steps. GuiTaskFixture connects a recording display to the task manager and to a real letterbox
// panel, so the tests can read what the tasks asked of it. Time moves on two separate paths: Frame
// steps the tasks, while Panel steps the letterbox in seconds, and a test that needs both must
// call both. TipGeometry stands apart and checks the placement arithmetic alone.
const float kHalfPi = 1.5707963f;

// The display as the letterbox sees it.
struct TFakeHud : THudInterface {
  TWide_FX_Panel panel;
  bool dialogueMode = false;
  int hides = 0, shows = 0;
  TWide_FX_Panel* GetWideFxPanel() override { return &panel; }
  void SetDialogueMode(bool on) override { dialogueMode = on; }
  void HideForCinematic() override { ++hides; }
  void ShowAfterCinematic() override { ++shows; }
  float GetInventoryItemX(const str&) override { return 333; }
};

class GuiTaskFixture : public TaskFixture {
 protected:
  // The same display is reached by three routes: the global, the manager and the panel's own link.
  // All three are set before a test can start a task from Lua.
  GuiTaskFixture() {
    SetHud(&hud);
    manager.mHud = &hud;
    hud.panel.SetHud(&hud);
    manager.RegisterLuaFunctions();
  }
  // The destructor body runs before the member hud is destroyed, so the global is cleared while
  // the display still exists.
  ~GuiTaskFixture() override { SetHud(nullptr); }
  void Lua(const char* text) { scripts.script.DoLuaString(text); }
  std::vector<TTask_base*> Tasks(const char* type) {
    std::vector<TTask_base*> out;
    for (const auto& entry : manager.GetTasks())
      if (entry.second->mTypeName == type) out.push_back(entry.second);
    return out;
  }
  // Gives the last match in the manager's order, which the tests take as the newest tip. The cast
  // is unchecked, so pass only type names whose tasks derive from TPopUpTutorialBase.
  TPopUpTutorialBase* Tip(const char* type) {
    auto tasks = Tasks(type);
    return tasks.empty() ? nullptr : static_cast<TPopUpTutorialBase*>(tasks.back());
  }
  // The panel steps as the display would each frame.
  void Panel(float seconds, int frames = 1) {
    // The manager's tasks are not stepped here; a task that has to notice the panel's new state
    // needs a Frame call afterwards.
    for (int i = 0; i < frames; ++i) {
      hud.panel.Update(seconds);
      modal.RunTasks(0);
    }
  }
  TFakeHud hud;
};

}  // namespace

TEST(TipGeometry, ArrowAndPanelFollowTheQuarterOfThePoint) {
  const TVec2 arrow(40, 60), panel(430, 230);
  // Offsets show in the rows: (300, 200) puts the arrow at (300 + 105, 200 - 51), and (100, 600)
  // puts it at (100 - 52, 600 - 90). The point (511.9, 429.9) still counts as upper left. Rows
  // with x = -1, x = 1024 or y = 768 expect direction 1, even for a high point. Without an arrow
  // the point itself becomes the panel's position.
  struct {
    TVec2 point;
    bool withArrow;
    int direction;
    TVec2 arrowBase;
    float angle;
    TVec2 panel;
  } const cases[] = {
      {{600, 200}, true, 4, {495, 251}, -kHalfPi, {89, 144}},
      {{300, 200}, true, 3, {405, 149}, kHalfPi, {435, 161}},
      {{100, 600}, true, 1, {48, 510}, 0, {48, 270}},
      {{700, 600}, true, 2, {648, 510}, 0, {258, 270}},
      {{511.9f, 429.9f}, true, 3, {616.9f, 378.9f}, kHalfPi, {646.9f, 390.9f}},
      {{-1, 100}, true, 1, {-53, 10}, 0, {-53, -230}},
      {{1024, 100}, true, 1, {972, 10}, 0, {972, -230}},
      {{100, 768}, true, 1, {48, 678}, 0, {48, 438}},
      {{600, 200}, false, 1, {0, 0}, 0, {600, 200}},
  };
  for (const auto& c : cases) {
    const TTipGeometry g = TTipGeometry::For(c.point, c.withArrow, arrow, panel);
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(g.direction, c.direction);
    EXPECT_NEAR(g.arrowBase.x, c.arrowBase.x, 1e-3);
    EXPECT_NEAR(g.arrowBase.y, c.arrowBase.y, 1e-3);
    EXPECT_NEAR(g.arrowAngle, c.angle, 1e-6);
    EXPECT_NEAR(g.panel.x, c.panel.x, 1e-3);
    EXPECT_NEAR(g.panel.y, c.panel.y, 1e-3);
  }
}

TEST_F(GuiTaskFixture, TipFadesWaitsForOkAndBouncesItsArrow) {
  Lua("PopUpTutorial({ text = 'tip_bag', pos = { x = 600, y = 200 } }, false)");
  TPopUpTutorialBase* tip = Tip("PopUpTutorial");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->GetGeometry().direction, 4);
  ASSERT_TRUE(tip->GetArrow());
  EXPECT_EQ(tip->GetText()->GetText(), str("Not_String.XML_tip_bag"));
  EXPECT_TRUE(tip->IsFadingIn());
  EXPECT_TRUE(tip->IsWaiting());
  Frame(0);
  Frame(200);
  // Each Frame(200) adds 0.6 to the alpha, so the next one would reach 1.2 and is held at 1.
  EXPECT_NEAR(tip->GetAlpha(), 0.6f, 1e-5);
  // The arrow bounces along x for a point right of the middle.
  const float baseX = tip->GetGeometry().arrowBase.x;
  // Row 2 of the matrix holds the translation; at this moment the bounce is 0.3 * 20 = 6 to the
  // right of the base.
  EXPECT_NEAR(tip->GetArrow()->mSpec.matrix.row[2].x, baseX + 0.3f * 20, 1e-3);
  Frame(200);
  EXPECT_FLOAT_EQ(tip->GetAlpha(), 1.0f);
  EXPECT_FALSE(tip->IsFadingIn());
  // The button's offset (137, 179) is added to the tip's actual position, then 5 more each way to
  // land inside it.
  const TPoint ok(int(tip->GetPanelPosition().x) + 137 + 5, int(tip->GetPanelPosition().y) + 179 + 5);
  EXPECT_TRUE(tip->OnMouseDown(ok));
  EXPECT_TRUE(tip->IsFadingOut());
  Frame(200);
  // The fade out needs more than one Frame(200), so the task is still listed here and gone after
  // the second.
  EXPECT_EQ(Tasks("PopUpTutorial").size(), 1u);
  Frame(200);
  EXPECT_TRUE(Tasks("PopUpTutorial").empty());
}

TEST_F(GuiTaskFixture, NewerTipsReplaceOlderOnesAndTheSwitchSilencesTheFirstKind) {
  Lua("PopUpTutorial({ text = 'a', pos = { 100, 100 } }, false)");
  TPopUpTutorialBase* first = Tip("PopUpTutorial");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetGeometry().direction, 3);  // the array form of "pos"
  Frame(0);
  Lua("PopUpTutorial({ text = 'b', type = 1, pos = { x = 50, y = 60 } }, false)");
  TPopUpTutorialBase* second = Tip("PopUpTutorial");
  ASSERT_NE(second, first);
  // A type 1 tip has no arrow and stands exactly at "pos", with none of the arrow offsets applied.
  EXPECT_FALSE(second->GetArrow());
  EXPECT_EQ(second->GetPanelPosition(), TVec2(50, 60));
  Frame(13);
  EXPECT_TRUE(first->IsFadingOut());
  EXPECT_FALSE(second->IsFadingOut());

  scene.mGlobalStates["istutorialenable"] = "false";
  // Earlier tips may still be listed, so the silenced call is proved by an unchanged task count
  // rather than by an empty list.
  const size_t before = manager.GetTasks().size();
  Lua("PopUpTutorial({ text = 'c' }, false)");
  EXPECT_EQ(manager.GetTasks().size(), before);
  // The switch is still "false" here, yet this second kind appears. Given no "pos", it takes a
  // fixed place, and it has no arrow even with type 0.
  Lua("PopUpTutorial2({ text = 'd', type = 0 }, false)");
  TPopUpTutorialBase* fixed = Tip("PopUpTutorial2");
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->GetPanelPosition(), TVec2(435, 161));
  EXPECT_FALSE(fixed->GetArrow());
  // A flag-1 tip points at the armature's cell in the bag.
  scene.mGlobalStates.clear();
  // With the states cleared there is no stored answer, and a missing answer lets the first kind
  // through again.
  Lua("PopUpTutorial({ text = 'e', flag = 1 }, false)");
  EXPECT_EQ(Tip("PopUpTutorial")->GetGeometry().arrowBase.y, 679 - 30.0f);
}

TEST_F(GuiTaskFixture, AClickOutsideClosesTheTipAndGoesOnToTheScene) {
  Lua("PopUpTutorial2({ text = 'x', type = 1 }, false)");
  TPopUpTutorialBase* tip = Tip("PopUpTutorial2");
  ASSERT_NE(tip, nullptr);
  Frame(0);
  Frame(100);
  // False means the click was not consumed, in contrast to the OK button, which returns true.
  EXPECT_FALSE(tip->OnMouseDown(TPoint(5, 5)));
  EXPECT_TRUE(tip->IsFadingOut());
  // Saved and restored: the flags and the alpha come back.
  tip->SaveProgress();
  TLuaTableWrapper* params = tip->GetParams();
  // Flags are saved as text, hence the comparison with the string "true".
  EXPECT_EQ(params->GetStr("bUp"), str("true"));
  TPopUpTutorial2 restored;
  // The restored tip works from a copy of the table, so it matches only through the values
  // SaveProgress wrote.
  restored.SetParams(params->Clone());
  restored.Resume();
  EXPECT_TRUE(restored.IsFadingOut());
  EXPECT_FALSE(restored.IsWaiting());
  EXPECT_NEAR(restored.GetAlpha(), tip->GetAlpha(), 1e-3);
}

TEST_F(GuiTaskFixture, SwitchDialogStoresTheAnswerForTheProfile) {
  TTestProfile profile;
  // No game mode stored: never asked, tips off at once.
  Lua("TutorialEnableDialog(false)");
  ASSERT_EQ(Tasks("TutorialEnableDialog").size(), 1u);
  Frame(13);
  EXPECT_TRUE(Tasks("TutorialEnableDialog").empty());
  EXPECT_EQ(scene.mGlobalStates["istutorialenable"], str("false"));

  // It is the presence of a game mode that makes the dialog ask: the stored value 0 is enough.
  profile.prefs->SetInt("gamemode", 0, 0, true);
  for (const char* answer : {"true", "false"}) {
    // Cleared on each pass so that the answer checked below must come from this pass's click.
    scene.mGlobalStates.clear();
    Lua("TutorialEnableDialog(false)");
    auto* dialog = static_cast<TTutorialEnableDialog*>(Tasks("TutorialEnableDialog").at(0));
    const TPoint yes(318 + 60 + 5, 213 + 185 + 5), no(318 + 220 + 5, 213 + 185 + 5);
    EXPECT_TRUE(dialog->OnMouseDown(yes));  // swallowed while it fades in
    // The state already reads "fadeout" while the dialog is coming in, so the name alone does not
    // tell which way it fades.
    EXPECT_EQ(dialog->GetState(), str("fadeout"));
    Frame(0);
    Frame(400);
    ASSERT_EQ(Tasks("TutorialEnableDialog").size(), 1u);
    EXPECT_EQ(dialog->GetState(), str("wait"));
    // Unlike a tip, the dialog swallows a click outside its buttons and goes on waiting.
    EXPECT_TRUE(dialog->OnMouseDown(TPoint(5, 5)));
    EXPECT_EQ(dialog->GetState(), str("wait"));
    EXPECT_TRUE(dialog->OnMouseDown(str(answer) == "true" ? yes : no));
    // The answer is stored at the click itself, before the fade out has run.
    EXPECT_EQ(scene.mGlobalStates["istutorialenable"], str(answer));
    Frame(200);
    EXPECT_EQ(Tasks("TutorialEnableDialog").size(), 1u);
    Frame(200);
    EXPECT_TRUE(Tasks("TutorialEnableDialog").empty());
  }
}

TEST_F(GuiTaskFixture, PickUpPagesOfUnknownObjectsStillSayTheirSentence) {
  // Names that are no green object of the chapter: the pages carry no item
  // and no picture, but the sentence with an empty name, not a blank page.
  Lua("PickUpWindow({ count = 2, items = { 'no_such_object', 'another' } }, false)");
  const auto tasks = Tasks("PickUpWindow");
  ASSERT_EQ(tasks.size(), 1u);
  auto* window = static_cast<TPickUpWindow*>(tasks[0]);
  ASSERT_EQ(window->Items().size(), 2u);
  const str sentence = TTutorialTask::DialogText("get_this_item_text", str());
  // Without this check two empty strings would compare equal below and a blank page would pass.
  ASSERT_GT(sentence.ByteLength(), 0u);
  for (const auto& page : window->Items()) {
    EXPECT_EQ(page.mName, str());
    EXPECT_EQ(page.mText, sentence);
  }
  Frame(0);
  Frame(400);
  EXPECT_EQ(window->GetState(), str("wait"));
  ASSERT_NE(window->GetText(), nullptr);
  EXPECT_EQ(window->GetText()->GetText(), sentence);
}

TEST_F(GuiTaskFixture, LetterboxSlidesShowsTwoLinesAndSlidesOut) {
  TWide_FX_Panel& panel = hud.panel;
  Lua("Wide_FX(true)");
  ASSERT_EQ(Tasks("Wide_FX").size(), 1u);
  EXPECT_TRUE(hud.dialogueMode);
  EXPECT_EQ(hud.hides, 1);
  EXPECT_EQ(panel.GetState(), str("Going_ON"));
  // The slide takes a second: 0.5 leaves the bars moving, and 0.5 + 0.6 = 1.1 completes it.
  Panel(0.5f);
  EXPECT_EQ(panel.GetState(), str("Going_ON"));
  Panel(0.6f);
  EXPECT_EQ(panel.GetState(), str("ON_wait"));

  // A line that waits for the click; its voice is missing.
  testing::internal::CaptureStderr();
  // Sets the script the waiting line belongs to; the click further down must resume this same
  // number, so it has to be set before the call.
  scripts.current = 41;
  Lua("Wide_FX_ResumeText('dlg_line_one', '', '')");
  Panel(0.1f);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Dialogue: no voice 'dlg_line_one'"), std::string::npos) << log;
  EXPECT_EQ(std::string(panel.GetShownText().c_str()), "#_dlg_line_one");
  EXPECT_EQ(panel.GetTextState(), str("AlphaUP"));
  EXPECT_FALSE(panel.OnClick());  // still fading in
  Panel(0.2f, 3);
  EXPECT_EQ(panel.GetTextState(), str("Seen"));
  Panel(1.0f, 5);
  EXPECT_TRUE(panel.IsWaitingForClick());  // silent, and still waiting
  EXPECT_TRUE(scripts.resumed.empty());
  EXPECT_TRUE(panel.OnClick());
  EXPECT_EQ(scripts.resumed, std::vector<int>{41});
  // The first click used up the wait. A second one is refused, and the count of resumed scripts
  // further down stays at one.
  EXPECT_FALSE(panel.OnClick());
  Panel(0.3f, 2);
  EXPECT_EQ(panel.GetTextState(), str("NotSeen"));

  // A timed line goes by itself and resumes nothing.
  Lua("Wide_FX_ResumeText('dlg_line_two', '', '3')");
  Panel(0.1f);
  EXPECT_EQ(panel.GetShownText(), str("#_dlg_line_two"));
  Panel(0.5f, 5);
  EXPECT_STREQ(panel.GetTextState().c_str(), "Seen");
  // Time so far is 0.1 + 5 * 0.5 + 0.3 = 2.9 s, just short of the 3 s given; the next step makes
  // it 3.1.
  Panel(0.3f);
  EXPECT_STREQ(panel.GetTextState().c_str(), "Seen");
  Panel(0.2f);  // 3 s after it was sent
  EXPECT_STREQ(panel.GetTextState().c_str(), "AlphaDOWN");
  EXPECT_EQ(scripts.resumed.size(), 1u);

  // Off with the line still fading: it goes first, then the bars slide out
  // over a second and the task ends.
  Lua("Wide_FX(false)");
  Panel(0.2f);
  EXPECT_STREQ(panel.GetState().c_str(), "ON_wait");
  Panel(0.2f);
  EXPECT_STREQ(panel.GetState().c_str(), "Going_OFF");
  Panel(0.5f);
  Panel(0.4f);
  EXPECT_STREQ(panel.GetState().c_str(), "Going_OFF");
  // Dialogue mode lasts until the bars are fully out: after 0.9 s of sliding it is still on, after
  // 1.1 s it is off.
  EXPECT_TRUE(hud.dialogueMode);
  Panel(0.2f);
  EXPECT_STREQ(panel.GetState().c_str(), "OFF_wait");
  EXPECT_FALSE(hud.dialogueMode);
  // Only now do the tasks themselves step, letting the letterbox task see the finished panel and
  // end.
  Frame(13);
  EXPECT_TRUE(Tasks("Wide_FX").empty());
}

TEST_F(GuiTaskFixture, ASecondLineReplacesTheFirstAndASavedSlideResumes) {
  TWide_FX_Panel& panel = hud.panel;
  Lua("Wide_FX(true)");
  Panel(1.1f);
  Lua("Wide_FX_ResumeText('first', '', '')");
  Panel(0.6f, 2);
  Lua("Wide_FX_ResumeText('second', '', '')");
  Panel(0.1f);
  // The new line waits its turn: the first one keeps its text while it fades, and the second
  // appears only after that fade has finished.
  EXPECT_EQ(panel.GetTextState(), str("AlphaDOWN"));
  EXPECT_EQ(panel.GetShownText(), str("#_first"));
  Panel(0.6f);
  Panel(0.1f);
  EXPECT_EQ(panel.GetShownText(), str("#_second"));
  EXPECT_EQ(panel.GetTextState(), str("AlphaUP"));

  // A game saved half-way in resumes with the bars half in.
  TWide_FX_Panel saved;
  TLuaTableWrapper state;
  state.SetReal("mCurTime", 0.5);
  state.SetStr("mState", "Going_ON");
  // The text "yes" does not count as a set flag, so the loaded panel is not waiting for a click.
  state.SetStr("bClickWait", "yes");
  saved.LoadState(&state);
  EXPECT_EQ(saved.GetState(), str("Going_ON"));
  EXPECT_FLOAT_EQ(saved.GetCurTime(), 0.5f);
  EXPECT_FALSE(saved.IsWaitingForClick());
  TLuaTableWrapper out;
  panel.SaveState(&out);
  // The saved text is the one on show, "#_" prefix included, and changing lines has left the bars
  // in "ON_wait".
  EXPECT_EQ(out.GetStr("mText"), str("#_second"));
  EXPECT_EQ(out.GetStr("mState"), str("ON_wait"));
}
