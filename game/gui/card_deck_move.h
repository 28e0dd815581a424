#pragma once
// The task scripts start to slide every clue deck out of the screen or back
// in ("CardDeckMove" with "in" or "out"). It keeps the global state
// "cards.visible" and lives until the opposite move, so that a saved game
// remembers that the cards are out.

#include <functional>

#include "tasks/task_base.h"

class TClueSystem;

class TCardDeckMove : public TTask_base {
 public:
  // Where the running display's clue cards are; none set, or null: only
  // the global state changes.
  static void SetClueSource(std::function<TClueSystem*()> source);

  void Start() override;
  void Resume() override;
  void SaveProgress() override;
  bool Animate() override;

 private:
  bool Visible() const;
  // Moves the decks when the state disagrees with the direction.
  void Move();

  int mDirection = 0;  // 1 in, 2 out
  bool bVisibleAtStart = true;
};
