#pragma once
// The display's puzzle mode: the large recharging skip button, the
// display's close button sliding up at the bottom, and the puzzle card that
// slides in at the left, wiggles and fades the puzzle's help page from
// "puzzles.xml" in and out. Hints, room buttons and the note go on to the
// game's display, which also drives the panel from its own timer, drawing
// and pointer handlers. Main thread only.

#include <memory>
#include <vector>

#include "gui/puzzle_display.h"
#include "gui/puzzle_help_db.h"
#include "core/base/colour.h"
#include "core/base/vec.h"
#include "render/sprite.h"

class TPuzzle_Skip_Button_Large;
class TGui;

// "r;g;b;" with whole numbers clamped to 0..255; white when empty; a
// component not found keeps 255.
LS50::TColor ParseHelpColour(const LS50::str& text);

class TPuzzleModePanel : public TPuzzleDisplay {
 public:
  explicit TPuzzleModePanel(TGui* gui);
  ~TPuzzleModePanel() override;

  void EnterPuzzleMode(TPuzzleModeFrame* frame, TPuzzleModeHost* host) override;
  void BeginLeavePuzzleMode() override;
  void LeavePuzzleMode() override;
  bool HitsControl(LS50::TPoint p) const override;
  bool IsPuzzleMode() const override { return bPuzzleMode; }
  void SetSkipEnabled(bool enabled) override;
  bool IsSkipEnabled() const { return bSkipEnabled; }
  void SetPuzzleHelp(const LS50::str& name) override;
  bool SetPuzzleFrame(TPuzzleModeFrame* frame) override;
  void SetHintSystemActive(bool on) override;
  void SetRoomButtonsActive(bool on) override;
  void NoteHide() override;

  void TickPuzzleMode(float dt);
  // The help page: the display draws it under its frame.
  void DrawHelpLayer();
  // The large skip button and the card: the display draws them over its
  // other pieces.
  void DrawControls();
  // The click none of the display's members took; unhandled, the frame
  // panel's help slides down.
  bool OnPuzzleMouseDown(LS50::TPoint p);
  bool OnPuzzleMouseUp(LS50::TPoint p);
  bool OnPuzzleMouseMove(LS50::TPoint p);

  TPuzzle_Skip_Button_Large* GetSkipButton() const { return mLargeSkipButton.get(); }
  // The open puzzle's frame panel, if it registered.
  TPuzzleModeFrame* GetPuzzleFrame() const { return mPuzzleFrame; }
  bool IsHelpAvailable() const { return bHelpAvailable; }
  float GetHelpAlpha() const { return mHelpAlpha; }
  const LS50::TSpritePtr& GetHelpLayer() const { return mHelpLayer; }
  // The puzzle card: its sprite (children: sign, skull, caption, caption
  // glow, two eyes), where it stands and how it is turned.
  const LS50::TSpritePtr& GetCard() const { return mCard; }
  const LS50::TVec3& GetCardPos() const { return mCardPos; }
  float GetCardAngle() const { return mCardAngle; }
  float GetSkullAlpha() const { return mSkullAlpha; }
  int GetCardState() const { return mCardState; }

  // Where the card rests shown and hidden, and the time of a slide (s).
  static const LS50::TVec3 kCardShown, kCardHidden;
  static constexpr float kSlideTime = 1.0f / 3.0f;

 private:
  enum { kSign, kSkull, kCaption, kCaptionGlow, kEye1, kEye2, kCardParts };
  void SetSkipAlpha(float alpha);
  void BuildCard();
  // The card's matrix from its angle and scale, at its position.
  void PlaceCard();
  // Sign, skull and eyes turned by the sway about the card's pivot.
  void SwayParts();
  void SetGlowAlpha(float alpha);
  void StepHelp(float dt);
  void StepPulse(float dt);
  void StepCardSlides(float dt);
  // One step of a slide (the card also turns); true once it has arrived.
  bool StepSlide(float dt, const LS50::TVec3& from, const LS50::TVec3& to);
  bool HitsCard(LS50::TPoint p) const;

  TGui* mGui;
  bool bPuzzleMode = false;
  // A puzzle whose frame never says otherwise may be skipped: off, it could never be.
  bool bSkipEnabled = true;
  std::unique_ptr<TPuzzle_Skip_Button_Large> mLargeSkipButton;
  TPuzzleModeHost* mPuzzleHost = nullptr;
  TPuzzleModeFrame* mPuzzleFrame = nullptr;
  LS50::TSpritePtr mRoot;
  LS50::TSpritePtr mHelpLayer;
  std::vector<sHelpText> mHelpTexts;  // the shown help record's texts
  bool bHelpAvailable = false;
  bool bHelpShowing = false, bHelpHiding = false;
  float mHelpAlpha = 0;
  bool bSkipFadeIn = false, bSkipFadeOut = false;
  float mSkipAlpha = 0;
  bool bSkipFadeStarted = false;
  // The card's wiggle, pulse and slides.
  int mCardState = 0;
  float mGlowAlpha = 0;
  float mCardAngle = 0;
  float mSway = 0;
  float mCardScale = 1.0f;
  bool bGlowPulse = false;
  bool bPulsePhase = true;
  LS50::TSpritePtr mCard;
  LS50::TSpritePtr mCardParts[kCardParts];
  LS50::TVec3 mCardPos = kCardHidden;
  bool bCardSlideIn = false, bCardSlideOut = false;
  float mCardSlideTime = 0;
  bool bSkullFadeIn = false;
  float mSkullAlpha = 0;
  bool bOverCard = false;
};
