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
  // the global state changes. The display hands them in: the gameplay
  // window that holds it lives in a folder above this one.
  static void SetClueSource(std::function<TClueSystem*()> source);

  ~TCardDeckMove() override = default;
  bool Animate() override;
  void Start() override;
  void Resume() override;
  void SaveProgress() override;

 private:
  bool Visible() const;
  // Moves the decks when the state disagrees with the direction.
  void Move();

  int mDirection = 0;  // 1 in, 2 out
  bool bVisibleAtStart = true;
};
