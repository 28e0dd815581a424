#pragma once
// What the full-screen extras windows share: a fade value that opens going
// from 1 to 0 and, once a close was asked for, ends at 1 with the script's
// "CloseWindow()"; the two script functions bound to the window (a fade
// target and "CloseMe", removed again when the window goes); a 13 ms
// timer; owned push buttons; the black overlay; the texture-refresh task;
// the text records. Sprites are placed by their top-left corners.
// Main thread only.

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "base/texture_refresh_task.h"
#include "extras/extras_identity.h"
#include "widgets/extras_sprites.h"
#include "extras/extras_text.h"
#include "render/sprite.h"
#include "ui/window.h"

class TMyButton;


class TExtrasScreen : public LS50::TWindow, public TTextureRefreshListenerInterface {
 public:
  // Every screen's text record (TBonus::sHelpText, TBonusMenu::sHelpText, ...): one layout for all.
  typedef extras::sHelpText sHelpText;

  // alphaFunction: the script name of the fade-target function; null
  // binds no script function.
  explicit TExtrasScreen(const char* alphaFunction);
  ~TExtrasScreen() override;

  void Init(LS50::TWindowStyle& style) override;
  bool OnTimer() override;
  // The overlay, over everything the window drew.
  void PostDraw() override;
  // Release and hover looks of every button.
  bool OnMouseUp(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;
  void RefreshTextures() override {}

  // Script functions: a new fade target (one method for every screen, bound
  // under the screen's own name: ChangeBonusAlpha, ChangeHelpAlpha,
  // ChangeCreditsAlpha); fade to 1 and close.
  void ChangeAlpha(float target);
  void CloseMe();

  float GetAlpha() const { return mAlpha; }
  float GetTargetAlpha() const { return mTargetAlpha; }
  bool IsFading() const { return bFading; }
  // One fade step over elapsed seconds.
  void StepFade(float dt);

 protected:
  // The screen's own work of a tick, before the fade step unless
  // UpdatesAfterFade.
  virtual void Update(float) {}
  virtual bool UpdatesAfterFade() const { return false; }
  // Stores the fade value and shows it, in the overlay's alpha here.
  virtual void SetAlpha(float alpha);
  // The end of the closing fade: the script's "CloseWindow()".
  virtual void FinishClose();
  // The 13 ms timer, counted from now, and the clock time it counts from.
  void StartTimer();

  TMyButton* AddButton(int x, int y, const char* normal, const char* hover, const char* caption = "empty_text",
                       const char* colour = "", LS50::TVec2 offset = LS50::TVec2(0, 0));
  // Click test (and action) order is the caller's; these feed every button.
  void HoverButtons(LS50::TPoint point);
  void ReleaseButtons(LS50::TPoint point);
  void DrawButtons();

  static void PlayClick();
  static void RunScript(const LS50::str& text);
  static void SetNormalCursor();

  TTextureRefreshTask* mRefreshTask = nullptr;
  LS50::TSpritePtr mBlackOverlay;
  std::vector<std::unique_ptr<TMyButton>> mButtons;
  float mTargetAlpha = 0.0f;
  float mAlpha = 1.0f;
  bool bFading = true;
  uint32_t mLastTime = 0;
  bool bCloseAfterFade = false;
  std::list<sHelpText> mHelpTexts;
};
