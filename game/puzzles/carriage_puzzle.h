#pragma once
// "carriage_puzzle": four picture pieces around a centre, each starting a
// quarter or three quarters turned. A click turns the piece (and for three
// of them a neighbour) a quarter turn clockwise, animated at 3 rad/s; all
// upright records "bg13.puzzle.state" = "win". Nothing is kept between
// openings.

#include "puzzles/puzzle.h"

class TCarriagePuzzle : public TPuzzle {
 public:
  static constexpr int kPieces = 4;
  // The pieces a click on piece i turns (bit j: piece j), pieces 0-based.
  static const int kTurns[kPieces];
  // True when every piece stands upright.
  static bool IsSolved(const int quarters[kPieces]);
  // Quarter counts after a click on piece i (without the animation).
  static void ApplyClick(int quarters[kPieces], int piece);

  TCarriagePuzzle();
  ~TCarriagePuzzle() override;

  void Init() override;
  void Start() override {}
  void SaveState() override {}
  void Skip() override;
  void RefreshTextures() override {}
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseUp(LS50::TPoint) override { return false; }
  bool OnMouseMove(LS50::TPoint p) override;

  // What a click on the piece does; false while a turn is under way.
  bool StartTurn(int piece);
  int GetQuarters(int piece) const { return mQuarters[piece]; }
  bool IsTurning() const { return bCheckPending; }
  // The centre of a piece on the screen.
  static LS50::TPoint PieceCentre(int piece);

 private:
  void PlacePiece(int i);

  LS50::TSpritePtr mBackground;
  LS50::TSpritePtr mPieces[kPieces];
  float mAngle[kPieces] = {};
  float mTarget[kPieces] = {};
  int mQuarters[kPieces] = {};
  bool bTurning[kPieces] = {};
  bool bAccepting = false;
  bool bCheckPending = false;
};
