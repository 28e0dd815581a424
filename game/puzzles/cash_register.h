#pragma once
// "cashregister_puzzle": an old register with nine keys in a 3 x 3 grid;
// the top-left and bottom-right keys are missing until put in from the
// bag. Each press toggles a key, and a plate behind glass shows the pressed
// keys as squares joined by bars. Pulling the handle with exactly the seven
// keys of an "H" down opens the drawer; taking its gear and ruby solves the
// puzzle. Every change is written to global states at once.

#include "puzzles/puzzle.h"
#include "render/animated_sprite.h"

class TCashRegister_Puzzle : public TPuzzle {
 public:
  static constexpr int kSize = 3;
  // Whether a handle pull with these keys down opens the drawer.
  static bool IsOpeningPattern(const bool pressed[kSize][kSize]);
  // The bars the plate shows for these keys: row bar [m][row] joins
  // columns m and m + 1, column bar [column][m] rows m and m + 1.
  static void Pattern(const bool pressed[kSize][kSize], bool rowBars[2][kSize], bool columnBars[kSize][2]);
  static LS50::TPoint KeyPosition(int column, int row);

  TCashRegister_Puzzle();
  ~TCashRegister_Puzzle() override;

  void Init() override;
  void Start() override;
  void SaveState() override {}
  void Skip() override;
  void RefreshTextures() override {}
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint p) override;

  // What clicks do once the sprite under the pointer is known.
  void ClickKey(int column, int row);
  void PullHandle();
  bool UseKeyItem(int slot);
  void TakeGear();
  void TakeRuby();

  bool IsPressed(int column, int row) const { return mKeys[column][row].pressed; }
  bool IsKeyPlaced(int slot) const { return slot == 1 ? bKey1Placed : bKey2Placed; }
  bool IsOpen() const { return bOpen; }
  bool IsOpened() const { return bOpened; }
  bool IsBusy() const { return bBusy || bPressPending; }
  bool IsSquareShown(int column, int row) const { return mSquares[column][row]->IsVisible(); }

 private:
  struct sCashRegisterKey {
    LS50::TSpritePtr up, down;
    LS50::TTexturePtr upTexture, upHoverTexture, downTexture, downHoverTexture;
    bool pressed = false;
  };

  void ShowKey(sCashRegisterKey& key, bool shown);
  void ToggleKey(sCashRegisterKey& key);
  void PressKey(sCashRegisterKey& key);
  void RefreshPattern();
  void RestoreKeys();
  void SetSkip(bool enabled);
  void SetOpenLayout(float progress);
  bool Hits(const LS50::TSpritePtr& sprite, LS50::TPoint p, int threshold) const;
  LS50::TSpritePtr Add(int layer, const LS50::str& key, LS50::TVec2 at, const LS50::TSpritePtr& parent);

  int mPressedColumn = 0, mPressedRow = 0;
  bool bKey1Placed = false, bKey2Placed = false;
  bool bOpen = false, bBusy = false;
  bool bPlateOut = false, bPlateIn = false, bPlateWait = false;
  bool bFirstRun = false, bOpened = false, bPressPending = false;
  bool bSkipEnabled = false;
  LS50::TAnimatedSpritePtr mHandle;
  LS50::TSpritePtr mRuby;
  LS50::TSpritePtr mSquares[kSize][kSize];
  LS50::TSpritePtr mRowBars[2][kSize];
  LS50::TSpritePtr mColumnBars[kSize][2];
  LS50::TSpritePtr mPlate, mPlateCover, mGlass, mBox, mBoxCover, mBackground, mHandleCover, mGear;
  float mAnimTime = 0;
  float mPlateSlideTime = 0.1f;
  float mBoxScale = 0.76f;
  float mPressTime = 0;
  LS50::TVec2 mPlateUp{589, 155}, mPlateDown{589, 235};
  sCashRegisterKey mKeys[kSize][kSize];
};
