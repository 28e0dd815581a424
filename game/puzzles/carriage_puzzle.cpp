/*
 * Runs a puzzle of four linked turning pieces. A press goes from OnMouseDown to StartTurn, which
 * sets targets for the piece and its linked neighbour; OnTimer turns them, counts the finished
 * quarters and tests for the win once all are at rest. bCheckPending spans that whole stretch and
 * locks out further clicks.
 */
#include "puzzles/carriage_puzzle.h"

#include <cmath>
#include <cstdlib>

#include "core/services/platform.h"
#include "puzzles/puzzle_kit.h"
#include "render/draw_spec.h"

namespace {

const float kPi = 3.14159265f;
const char kSolvedKey[] = "bg13.puzzle.state";

struct TPieceSpot {
  LS50::TVec2 centre;
  LS50::TVec2 position;
};
const TPieceSpot kSpots[TCarriagePuzzle::kPieces] = {
    {{163, 162}, {777, 379}}, {{161, 157}, {613, 540}}, {{158, 153}, {452, 370}}, {{161, 158}, {613, 219}}};

}  // namespace

// Piece 1 turns 1 and 2, 2 turns 2 and 3, 3 only itself, 4 turns 4 and 1.
const int TCarriagePuzzle::kTurns[kPieces] = {0x3, 0x6, 0x4, 0x9};

bool TCarriagePuzzle::IsSolved(const int quarters[kPieces]) {
  for (int i = 0; i < kPieces; ++i)
    if (quarters[i] != 0) return false;
  return true;
}

// The same rule as StartTurn and OnTimer together, on bare counts: clicking piece 0 on {3, 1, 1,
// 1} gives {0, 2, 1, 1}.
void TCarriagePuzzle::ApplyClick(int quarters[kPieces], int piece) {
  for (int j = 0; j < kPieces; ++j)
    if (kTurns[piece] & (1 << j)) quarters[j] = (quarters[j] + 1) % 4;
}

LS50::TPoint TCarriagePuzzle::PieceCentre(int piece) {
  return LS50::TPoint(int(kSpots[piece].position.x), int(kSpots[piece].position.y));
}

TCarriagePuzzle::TCarriagePuzzle() = default;
TCarriagePuzzle::~TCarriagePuzzle() = default;

void TCarriagePuzzle::PlacePiece(int i) {
  // The rotation replaces the whole matrix, so the position has to be set after it.
  mPieces[i]->mSpec.matrix = LS50::RotationMatrix(mAngle[i]);
  mPieces[i]->mSpec.matrix.SetPosition(kSpots[i].position);
}

void TCarriagePuzzle::Init() {
  mBackground = LS50::TSprite::Create(0, LS50::TTexturePtr());
  SetSpriteTexture(mBackground, "carriage.bg.tex");
  mBackground->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  GetRoot()->AddChild(mBackground, false);
  std::srand(LS50::TPlatform::GetTimer());
  for (int i = 0; i < kPieces; ++i) {
    mPieces[i] = LS50::TSprite::Create(0, LS50::TTexturePtr());
    SetSpriteTexture(mPieces[i], LS50::str::Printf("carriage.piece%d.tex", i + 1));
    mPieces[i]->mSpec.flags = LS50::TDrawSpec::kUseCentre;
    mPieces[i]->mSpec.centre = kSpots[i].centre;
    // One or three quarters means no piece opens upright. Every start can be solved: piece 4 is
    // turned by its own click alone, and pieces 1, 2 and 3 can then be set in that order without
    // disturbing those already done.
    mQuarters[i] = std::rand() > 715827881 ? 3 : 1;
    mAngle[i] = mTarget[i] = float(mQuarters[i]) * kPi * 0.5f;
    PlacePiece(i);
    GetRoot()->AddChild(mPieces[i], false);
    bTurning[i] = false;
  }
  bAccepting = true;
  SetFrameSettings("carriage", true);
  bCheckPending = false;
}

bool TCarriagePuzzle::OnMouseDown(LS50::TPoint p) {
  if (!bAccepting || bCheckPending) return false;
  for (int i = 0; i < kPieces; ++i) {
    if (!mPieces[i]->HitTest(p, LS50::TDrawSpec(LS50::TVec2(0, 0), 1, 1, 0), 10, -1)) continue;
    StartTurn(i);
    break;
  }
  return false;
}

bool TCarriagePuzzle::OnMouseMove(LS50::TPoint p) {
  // Mends the display's controls losing their hover (the skip button's glow
  // and text) under a puzzle that swallowed every move.
  return !PuzzleKit::LeaveToDisplay(p);
}

bool TCarriagePuzzle::StartTurn(int piece) {
  if (!bAccepting || bCheckPending || piece < 0 || piece >= kPieces) return false;
  for (int j = 0; j < kPieces; ++j) {
    if (!(kTurns[piece] & (1 << j))) continue;
    bTurning[j] = true;
    // Clicks are refused during a turn, so the angle is at rest here and the target is an exact
    // quarter further on.
    mTarget[j] = mAngle[j] + kPi / 2;
  }
  bCheckPending = true;
  PlayPuzzleSound("carriage_turn");
  return true;
}

void TCarriagePuzzle::Skip() {
  SetState(kSolvedKey, "win");
  Close();
}

bool TCarriagePuzzle::OnTimer() {
  const float step = FrameSeconds() * 3;
  bool turning = false;
  for (int i = 0; i < kPieces; ++i) {
    if (!bTurning[i]) continue;
    mAngle[i] += step;
    // The piece runs slightly past its target and is then set back on it, so repeated turns gather
    // no error. At 3 radians a second a quarter takes a little over half a second.
    if (mAngle[i] > mTarget[i] + 0.0349066f) {
      mAngle[i] = mTarget[i];
      bTurning[i] = false;
      mQuarters[i] = (mQuarters[i] + 1) % 4;
    }
    turning = turning || bTurning[i];
    PlacePiece(i);
  }
  // Tested after the loop so that both linked pieces have settled and been counted.
  if (bCheckPending && !turning) {
    bCheckPending = false;
    if (IsSolved(mQuarters)) {
      SetState(kSolvedKey, "win");
      Close();
      return false;
    }
  }
  return true;
}
