#pragma once
// "gatesclock_puzzle": a clock face with four gears whose hour hand is
// missing. The hour hand item puts both hands in; the player drags them
// about the pivot, each hand turning two gears. A mouse up with the hour
// hand on ten and the minute hand on one spins the gears for three seconds
// and wins ("gatesclock.state" = "win"). The hands' whole degrees are kept
// in "gatesclock.hour.state" and "gatesclock.min.state".

#include "puzzles/puzzle.h"

class TGatesClock : public TPuzzle {
 public:
  static const LS50::TVec2 kPivot;

  TGatesClock();
  ~TGatesClock() override;

  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseUp(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint p) override;
  void Init() override;
  void Start() override {}
  void SaveState() override;
  void Skip() override;
  void RefreshTextures() override {}

  // What a click on a hand does (the hit test is the caller's).
  void GrabHand(bool hour);
  // The hand's direction for a pointer at p: radians in [-pi/2, 3pi/2),
  // clockwise from three o'clock.
  static float AngleTo(LS50::TPoint p);
  bool IsActive() const { return bActive; }
  bool IsWon() const { return bWon; }
  int GetHourDegrees() const { return mHourDegrees; }
  int GetMinuteDegrees() const { return mMinuteDegrees; }
  float GetGearRotation(int gear) const;

 private:
  bool UseItem();
  void CheckWin();
  LS50::TVec2 GearCorner(int gear) const;
  void PoseGear(int gear, float angle);
  bool HitsHand(LS50::TPoint p) const;

  LS50::TSpritePtr mBackground, mCenterCover, mGears[4], mGearsCover, mHourArrow, mMinuteArrow;
  float mHourAngle = 0, mMinuteAngle = 0;
  bool bActive = false, bDragMinute = false, bDragHour = false;
  int mHourDegrees = 0, mMinuteDegrees = 0;
  // (The previous tick's time would stand here; the base's frame clock,
  // FrameSeconds, keeps it.)
  float mWinTimer = 0;
  LS50::TVec3 mGearPos[4];  // top-left corner of each gear (x, y, 1)
  bool bWon = false;
};
