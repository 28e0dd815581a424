// The note card's quest change in a gameplay window on the manual clock: the
// old text goes, the card slides away, a new card flies from where the
// script put it to the middle of the screen in 1.7 s, its arrival plays at
// the display's edge for half a second, and the card comes back at once
// typing the new quest. A game saved during the flight shows it again; a
// change cut short leaves no card in the air.
#include <cstdlib>

#include "gamewindow_bed.h"
#include "core/services/platform.h"
#include "scene/chapter.h"
#include "gui/gui.h"
#include "gui/gui_note.h"
#include "gui/note_text_task.h"
#include "base/lua_table_wrapper.h"
#include "tasks/task_manager.h"

namespace {

TSetNoteText* NoteTask(TGameBed& bed) {
  for (const auto& entry : bed.window->GetTaskManager()->GetTasks())
    if (entry.second->mTypeName == "SetNoteText") return static_cast<TSetNoteText*>(entry.second);
  return nullptr;
}

TEST(NoteFlight, TheCardFliesToTheMiddleArrivesAndComesBackTyping) {
  TGameBed bed;
  TGui* gui = bed.window->GetGui();
  ASSERT_NE(nullptr, gui);
  TGuiNote* note = gui->GetNoteCard();
  bed.RunGame("GetNote(); SetNoteVisible(true); SetNoteText({text = 'door', pos = {100, 200}})");
  ASSERT_NE(nullptr, NoteTask(bed));

  // Times since the launch; the flight starts 2 s in and ends 1.7 s later.
  const struct {
    int ms;
    int state;  // -1: the task has ended
    bool fly, arrival, cardShown;
    float x, y;  // the flying card's place (state 3)
  } rows[] = {
      {500, 1, false, false, true, 0, 0},
      {1600, 2, false, false, false, 0, 0},  // slid away
      {2150, 3, true, false, false, 136, 216},  // 0.15 s into the flight
      {2900, 3, true, false, false, 318, 297},  // just past half way
      {3900, 4, false, true, false, 0, 0},
      {4300, -1, false, false, true, 0, 0},
  };
  int now = 0;
  for (const auto& row : rows) {
    bed.Run(row.ms - now);
    now = row.ms;
    SCOPED_TRACE(row.ms);
    TSetNoteText* task = NoteTask(bed);
    EXPECT_EQ(row.state, task ? task->GetState() : -1);
    EXPECT_EQ(row.fly, note->IsFlyShown());
    EXPECT_EQ(row.arrival, note->IsArrivalShown());
    EXPECT_EQ(row.cardShown, note->IsShown());
    if (row.state == 3) {
      const LS50::TVec2 at = note->GetFlySprite()->mSpec.matrix.GetPosition();
      EXPECT_NEAR(row.x, at.x, 6);
      EXPECT_NEAR(row.y, at.y, 3);
    }
  }
  EXPECT_TRUE(note->IsTyping());
  EXPECT_FLOAT_EQ(0, note->GetArrivalSprite()->mSpec.matrix.GetPosition().x);
  EXPECT_FLOAT_EQ(124, note->GetArrivalSprite()->mSpec.matrix.GetPosition().y);
}

TEST(NoteFlight, ASavedFlightGoesOnAndACutShortOneLeavesNoCard) {
  TGameBed bed;
  TGuiNote* note = bed.window->GetGui()->GetNoteCard();
  bed.RunGame("GetNote(); SetNoteVisible(true)");
  auto* params = new TLuaTableWrapper;
  params->SetStr("text", "door");
  params->GetChild("pos")->SetReal("1", 900);
  params->GetChild("pos")->SetReal("2", 384);
  params->SetInt("state", 3);
  params->SetReal("timer", 0.85);
  {
    TSetNoteText task;
    task.bSilent = true;
    task.mOwner = bed.window->GetTaskManager();
    task.SetParams(params);
    task.Resume();
    EXPECT_TRUE(note->IsFlyShown());
    EXPECT_EQ(3, task.GetState());
    EXPECT_FALSE(note->IsArrivalShown());
  }
  // Cut short, it takes its card out of the air.
  EXPECT_FALSE(note->IsFlyShown());
}

// The writing sound is never the one played last ("cards.writing_num"; a
// number above 2 or no number counts as 0, a negative one always gives the
// first sound): of the other two it takes the later one when the C
// library's first number after seeding with the platform's millisecond timer
// at the task's start is above 2^30. The task ends after its one step.
TEST(WritingSound, NeverTheLastOneAndSeededFromTheTimerAtItsStart) {
  TGameBed bed;
  TTaskManager* tasks = bed.window->GetTaskManager();
  TChapter* chapter = bed.window->GetChapter();
  const int kNext[3][2] = {{1, 2}, {0, 2}, {1, 0}};
  const struct {
    const char* saved;
    int last;  // -1: no sound's number
  } kCases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"7", 0}, {"x", 0}, {"-1", -1}};
  for (const auto& c : kCases) {
    bool seen[2] = {false, false};
    for (int k = 0; k < 12; ++k) {
      bed.clock.Advance(37 + k);
      chapter->SetGlobalState("cards.writing_num", c.saved);
      std::srand(LS50::TPlatform::GetTimer());
      const bool high = static_cast<float>(std::rand()) > static_cast<float>(1 << 30);
      seen[high] = true;
      TTask_base* task = tasks->LaunchTaskWithParams("PlayRandomWritingSound", new TLuaTableWrapper, false);
      const unsigned id = task->mTaskId;
      bed.Run(13);
      EXPECT_EQ(nullptr, tasks->FindTask(id));
      const int want = c.last < 0 ? 0 : kNext[c.last][high ? 1 : 0];
      EXPECT_EQ(LS50::str::Printf("%d", want), chapter->GetGlobalState("cards.writing_num", "-")) << c.saved << " " << k;
    }
    EXPECT_TRUE(seen[0] && seen[1]) << c.saved;
  }
  // Played in a row, no sound follows itself.
  chapter->SetGlobalState("cards.writing_num", "0");
  LS50::str previous = "0";
  for (int k = 0; k < 20; ++k) {
    bed.clock.Advance(11 * k + 5);
    tasks->LaunchTaskWithParams("PlayRandomWritingSound", new TLuaTableWrapper, false);
    bed.Run(13);
    const LS50::str now = chapter->GetGlobalState("cards.writing_num", "-");
    EXPECT_NE(previous, now) << k;
    previous = now;
  }
}

}  // namespace
