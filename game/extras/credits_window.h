#pragma once
// The credits ("Credits"): the title picture with its glow, the studio logo
// riding on top of the credits text that scrolls up under two covers with
// light rays, faded in from and out to black; a click anywhere closes.
// Made by a dialog script, it fades in from black and closes its dialog;
// made in code at the end of the story (from the comics), it starts clear
// and, once faded out, leaves its parent and is destroyed. The credits that
// end a game (from the comics, or a dialog's window with "once" set) roll
// once and close by themselves; those of the title screen roll until a
// click.

#include <functional>

#include "extras/extras_screen.h"

namespace LS50 {
class TTextGraphic;
}

class TCredits : public TExtrasScreen {
 public:
  explicit TCredits(bool fromComics = false);
  ~TCredits() override;

  EXTRAS_WINDOW_IDENTITY(TCredits)

  // A window made in code: 1024 by 768, its timer and clock.
  void InitStandalone();
  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint) override { return false; }

  // Called once when the window goes (the story's credits task ends then).
  // A callback, not the task: the task's folder lies above this one and the
  // layer check (tools/check_game_layers.py) forbids including it here.
  void SetOnGone(std::function<void()> onGone) { mOnGone = std::move(onGone); }
  float GetTextY() const { return mTextPos.y; }

 protected:
  void Update(float dt) override;
  void FinishClose() override;

 private:
  LS50::TSpritePtr mTitle, mCover, mLogo;
  LS50::TTextGraphic* mText = nullptr;
  LS50::TVec2 mTextPos{0, 768};
  float mProgress = 0;
  bool bFromComics;
  bool bRollOnce;
  std::function<void()> mOnGone;
};
