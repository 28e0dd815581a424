#pragma once
// The channels of the rotating circles puzzle: three concentric discs about
// (600, 383), the inner one fixed, the middle and the outer turning in
// steps of 45 degrees. The slider's place is one of 24 states; a drag step
// moves it along its channel or arc, hands it on at the ends and walls, or
// turns the disc under it at a turning point. No sprites here: the puzzle
// draws what this holds. Angles are radians clockwise from straight up.

#include "core/base/vec.h"

struct TCirclesMaze {
  // A few of the slider's places (the full list is in the .cpp).
  enum : int { kNone = 0, kCentre = 1, kChannel10 = 10, kArc19 = 19, kEscaped = 23, kStateCount = 24 };
  // What a drag step did besides moving.
  enum : int { kMoved = 0, kLeftOpened = 1, kRightOpened = 2, kWin = 4 };
  // The slider's place in the channels, 0 to 23 (stored as a number).
  using EState = int;
  static const LS50::TVec2 kCentrePoint;
  static const int kPassage[4][8];

  bool leftOpen = false, rightOpen = false;
  // Index 0 the inner disc (never turns), 1 the middle, 2 the outer.
  float discAngle[3] = {0, 0, 0};
  int discPos[3] = {0, 7, 4};  // slot 0-7, or -1 between slots
  float sliderAngle = 0, sliderRadius = 0;
  EState state = kCentre;
  bool snapped = false;

  TCirclesMaze();
  // Disc k stands on slot pos (or at the free angle when pos is -1).
  void PlaceDisc(int disc, int pos, float freeAngle = 0);
  LS50::TVec2 SliderAt() const;
  // The point's angle around the centre (0 at the centre itself).
  static float AngleOf(LS50::TVec2 p);
  void TurnDisc(int disc, float d);
  void SnapDisc();
  // A disc left between slots goes onto its nearest slot (and a slider on
  // its turning point with it), so that what is stored is a place the
  // maze knows.
  void SettleDiscs();
  // One drag step: D the (already limited) move of the pointer from the
  // slider, d the pointer's angular change around the centre. Answers the
  // kLeftOpened/kRightOpened/kWin flags.
  int Step(LS50::TVec2 D, float d);

 private:
  int Passage(int row, int localSlot) const;
  int MoveState(LS50::TVec2 D, float d);
  void Arc(float d, float cwEnd, int cwState, bool cwOnZero, float ccwEnd, int ccwState, bool ccwOnZero, float A);
};
