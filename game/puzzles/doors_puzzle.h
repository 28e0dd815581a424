#pragma once
// "doors_puzzle": six doors in six slots on three rails (layers 9, 13, 17);
// doors on one rail block each other, doors on different rails pass. An
// arrow over a door slides it one slot (0.5 s, eased); a door standing
// behind another at its slot is covered and its arrows do not respond. The
// order door 2, 5, 0, 1, 4, 3 from the left records "g.doors_puzzle.state" =
// "solved" and closes a second later. Slots are saved after every move.

#include "puzzles/puzzle.h"

class TDoors_Puzzle_arrow : public TPuzzle {
 public:
  static constexpr int kDoors = 6;
  static const int kLayers[kDoors];
  static const int kSolvedSlots[kDoors];
  static LS50::TVec2 SlotPosition(int slot) { return LS50::TVec2(288.0f + 128 * slot, 287); }
  // Whether a door of the layer at the slot may move (right or left) with
  // the doors standing at the given slots.
  static bool CanMove(const int slots[kDoors], int slot, int layer, bool right);
  static bool IsSolved(const int slots[kDoors]);

  TDoors_Puzzle_arrow();
  ~TDoors_Puzzle_arrow() override;

  void Init() override;
  void Start() override;
  void SaveState() override {}
  void Skip() override;
  void RefreshTextures() override {}
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseUp(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint p) override;

  // What a press on a door's arrow does; false when no move starts.
  bool PressArrow(int door, bool right);
  int GetSlot(int door) const { return mDoors[door].mSlot; }
  bool IsCovered(int door) const { return mDoors[door].bCovered; }
  bool IsArrowInactive(int door, bool right) const { return mDoors[door].inactive[right ? 1 : 0]; }
  bool IsMoving() const { return bMoving; }
  bool IsWon() const { return bWon; }

 private:
  struct sDoor {
    LS50::TSpritePtr sprite;
    LS50::TSpritePtr arrows[2];
    int mSlot = 0;
    int mLayer = 0;
    bool selected = false;
    bool bCovered = false;
    bool inactive[2] = {};
    // The door picture of index i at the position, on layer L of its rail,
    // with its arrows one layer above it.
    void Init(const LS50::TSpritePtr& root, int layer, int index, const LS50::TVec2& position);
    void SetPosition(const LS50::TVec2& position) { sprite->mSpec.matrix.SetPosition(position); }
    // Side 0 is the left arrow, 1 the right; an inactive arrow shows so.
    void SetArrowInactive(int side, bool inactive);
    bool IsArrowHit(LS50::TPoint p) const { return IsHit(0, p) || IsHit(1, p); }
    // Lights the hit arrow of an active side, the right one first; answers
    // whether it is the right one.
    bool HighlightArrow(LS50::TPoint p) {
      const int side = IsHit(1, p) ? 1 : 0;
      if (!inactive[side]) arrows[side]->mSpec.blendMode = 2;
      return side == 1;
    }
    void ClearHighlight() { arrows[0]->mSpec.blendMode = arrows[1]->mSpec.blendMode = 0; }
    bool IsHit(int side, LS50::TPoint p) const { return arrows[side]->HitTest(p, sprite->mSpec, 0, 0); }
  };
  void BuildDoors();
  // False when the saved slots are no arrangement of the doors.
  bool RestorePositions();
  void Slots(int slots[kDoors]) const;
  void UpdateCovered();
  void UpdateArrows();
  // A move of that door, unless its side is inactive or a move runs or the
  // puzzle is won.
  bool StartMove(int index, bool right);
  // Whether the doors stand in the solved order; when they do, the solved
  // sound plays and the solved state is written.
  bool CheckWin();

  bool bWon = false, bMoving = false, bFirstRun = false, bPressed = false, bMovingRight = false;
  LS50::TSpritePtr mBackground, mGlow;
  float mMoveClock = 0;
  const float mMoveDuration = 0.5f;
  sDoor mDoors[kDoors];
};
