#pragma once
// Draws the clue cards of the current room: each card's sprite tree (its
// faces, the unseen cover with its icon, a yellow card's gem, and on the
// open face the card view's elements and a red card's chooser), the active
// card last. Main thread only.

class TClueHud;

class TClueHudView {
 public:
  explicit TClueHudView(TClueHud* hud) : mHud(hud) {}

  void DrawCards();

 private:
  TClueHud* mHud;
};
