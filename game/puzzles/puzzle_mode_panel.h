#pragma once
// The display's puzzle mode for a display that does not run one itself:
// the large recharging skip button, a close button, a help card that fades
// the puzzle's help page from "puzzles.xml" in and out. Hints, room
// buttons and the note go on to the game's display. Driven by the puzzle
// host (tick, draw, the pointer events the puzzle left). Main thread only.

#include <memory>

#include "puzzles/puzzle_display.h"
#include "core/base/colour.h"
#include "render/sprite.h"

class TPuzzle_Skip_Button_Large;
class TPuzzle_Button;
class TGui;
struct sHelpText;

// "r;g;b;" with whole numbers clamped to 0..255; white when empty; a
// component not found keeps 255.
LS50::TColor ParseHelpColour(const LS50::str& text);

class TPuzzleModePanel : public TPuzzleDisplay {
 public:
  explicit TPuzzleModePanel(TGui* gui);
  ~TPuzzleModePanel() override;

  void EnterPuzzleMode(TPuzzle_Frame* frame, TPuzzle_base* host) override;
  void BeginLeavePuzzleMode() override;
  void LeavePuzzleMode() override;
  bool HitsControl(LS50::TPoint p) const override;
  bool IsPuzzleMode() const override { return bPuzzleMode; }
  void SetSkipEnabled(bool enabled) override;
  bool IsSkipEnabled() const { return bSkipEnabled; }
  void SetPuzzleHelp(const LS50::str& name) override;
  bool SetPuzzleFrame(TPuzzle_Frame* frame) override;
  void SetHintSystemActive(bool on) override;
  void SetRoomButtonsActive(bool on) override;
  void NoteHide() override;

  void TickPuzzleMode(float dt) override;
  void DrawPuzzleMode() override;
  bool OnPuzzleMouseDown(LS50::TPoint p) override;
  bool OnPuzzleMouseUp(LS50::TPoint p) override;
  bool OnPuzzleMouseMove(LS50::TPoint p) override;

  TPuzzle_Skip_Button_Large* GetSkipButton() const { return mSkip.get(); }
  // The open puzzle's frame panel, if it registered.
  TPuzzle_Frame* GetPuzzleFrame() const { return mFrame; }
  bool IsHelpAvailable() const { return bHelpAvailable; }
  float GetHelpAlpha() const { return mHelpAlpha; }
  const LS50::TSpritePtr& GetHelpLayer() const { return mHelpLayer; }

  // Where the controls sit.
  static constexpr int kCloseX = 952, kCloseY = 8, kCardX = 8, kCardY = 300;

 private:
  void SetSkipAlpha(float alpha);

  TGui* mGui;
  bool bPuzzleMode = false;
  bool bSkipEnabled = true;
  std::unique_ptr<TPuzzle_Skip_Button_Large> mSkip;
  std::unique_ptr<TPuzzle_Button> mClose;
  std::unique_ptr<TPuzzle_Button> mCard;
  TPuzzle_base* mHost = nullptr;
  TPuzzle_Frame* mFrame = nullptr;
  LS50::TSpritePtr mRoot;
  LS50::TSpritePtr mHelpLayer;
  bool bHelpAvailable = false;
  bool bHelpShowing = false, bHelpHiding = false;
  float mHelpAlpha = 0;
  bool bSkipFadeIn = false, bSkipFadeOut = false;
  float mSkipAlpha = 0;
};
