/*
 * Slides the clue decks in or out when the global state disagrees with the wanted direction, then
 * records the new state. Start reads the direction from the script's word, Resume from the number
 * that SaveProgress stored.
 */
#include "gui/card_deck_move.h"

#include "gui/clue_system.h"
#include "base/lua_table_wrapper.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"

using LS50::str;

namespace {
std::function<TClueSystem*()>& Source() {
  static std::function<TClueSystem*()> source;
  return source;
}
TClueSystem* Clues() { return Source() ? Source()() : nullptr; }
}  // namespace

void TCardDeckMove::SetClueSource(std::function<TClueSystem*()> source) { Source() = std::move(source); }

bool TCardDeckMove::Visible() const {
  TTaskSceneHost* chapter = mOwner ? mOwner->mChapter : nullptr;
  // Without a chapter (a task of the menus) there is no state: the default "1".
  return !chapter || chapter->GetGlobalState("cards.visible", "1") == "1";
}

void TCardDeckMove::Move() {
  TTaskSceneHost* chapter = mOwner ? mOwner->mChapter : nullptr;
  const bool visible = Visible();
  // A repeated "in" or "out" finds the state already set and does nothing, so the decks do not fly
  // twice.
  if (mDirection == 1 && !visible) {
    if (TClueSystem* clues = Clues()) clues->MoveDecksIn(1);
    if (chapter) chapter->SetGlobalState("cards.visible", "1");
  } else if (mDirection == 2 && visible) {
    if (TClueSystem* clues = Clues()) clues->MoveDecksOut(1);
    if (chapter) chapter->SetGlobalState("cards.visible", "0");
  }
}

void TCardDeckMove::Start() {
  const str way = mParams ? mParams->GetStr("1") : str();
  mDirection = way == "in" ? 1 : way == "out" ? 2 : 0;
  // Read before Move changes the state: after a real move the two differ and Animate keeps the
  // task alive until the opposite move. A move that changed nothing ends at the first update.
  bVisibleAtStart = Visible();
  Move();
}

void TCardDeckMove::Resume() {
  mDirection = mParams ? mParams->GetInt("type", 0) : 0;
  Move();
  // A restored task has done its move: it ends at its first update.
  bVisibleAtStart = Visible();
}

void TCardDeckMove::SaveProgress() {
  if (mParams) mParams->SetInt("type", mDirection);
}

bool TCardDeckMove::Animate() { return Visible() != bVisibleAtStart; }
