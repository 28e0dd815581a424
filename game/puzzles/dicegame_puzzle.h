#pragma once
// "dicegame_puzzle": an eight by eight board with poker chips. A click
// picks a chip up (it follows the pointer), a click on another cell puts it
// there, exchanging it with that cell's chip; a click elsewhere sends it
// back. The gemstone item in the hand places the gemstone chip (kind 3) on
// an empty cell, once. Every cell is a global state
// ("dicegame_puzzle.chip_%d_%d" = kind) for the scene's triggers; the puzzle
// itself is solved only by a skip ("g.dicegame_puzzle.state" = "solved").

#include "puzzles/puzzle.h"

class TDiceGame_Puzzle : public TPuzzle {
 public:
  static constexpr int kSize = 8;
  static LS50::TVec2 CellCentre(int i, int j) { return LS50::TVec2(345.5f + 75 * i, 116.5f + 75 * j); }

  TDiceGame_Puzzle();
  ~TDiceGame_Puzzle() override;

  void Init() override;
  void Start() override;
  void SaveState() override {}
  void Skip() override;
  void RefreshTextures() override {}
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseUp(LS50::TPoint) override { return true; }
  bool OnMouseMove(LS50::TPoint p) override;

  // What a click hitting cell (i, j) does; false when the cell is passed
  // over (the scan of the cells goes on).
  bool ClickCell(int i, int j, LS50::TPoint p);
  // The end of a scan that put the held chip nowhere: it flies back.
  void ClickOff(LS50::TPoint p);
  int GetKind(int i, int j) const { return mCells[i][j].kind; }
  bool IsShown(int i, int j) const { return mCells[i][j].shown; }
  bool IsHolding() const { return bHolding; }
  bool IsMoving() const { return bMoving; }

 private:
  struct TCell {
    LS50::TSpritePtr sprite;
    LS50::TTexturePtr chip;
    LS50::TVec2 centre;
    bool shown = false;
    int kind = 0;
  };
  void MakeCell(int i, int j);
  void SetKind(int i, int j, int kind);
  void Show(int i, int j, bool shown);
  void WriteCell(int i, int j);
  void NewLayout();
  void Restore();
  void EndMove();
  static LS50::TVec2 Eased(const LS50::TVec2& a, const LS50::TVec2& b, float t, float duration);

  bool bMoving = false, bFirstRun = false, bHolding = false, bReturning = false, bExchanging = false;
  bool bTargetHadChip = false, bGemstonePlaced = false;
  LS50::TSpritePtr mBackground, mBoard, mCarried, mDropped;
  // (The previous frame time would stand here; the base's frame clock,
  // FrameSeconds, keeps it.)
  float mAnimTime = 0, mAnimDuration = 0.25f;
  LS50::TVec2 mCellCentres[kSize][kSize];
  LS50::TVec2 mTargetPoint, mSourcePoint, mClickPoint;
  int mSource[2] = {}, mTarget[2] = {};
  TCell mCells[kSize][kSize];
  LS50::TTexturePtr mBlank;
};
