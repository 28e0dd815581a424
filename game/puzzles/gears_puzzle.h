#pragma once
// "gears_puzzle": a board of 23 axles. A motor gear turns on axle 17, four
// large gears stand fixed in the corners, and twelve loose gears (four
// large, eight small) wait on shelves. Dragged onto free axles they mesh
// with close neighbours; turning spreads from the motor along every chain,
// each gear against its driver, and an odd ring jams the train. A gear
// meshed anew waits until its teeth fall into the driver's gaps. Solved
// when the lower corner gears turn one way and the upper ones the other;
// two seconds later "puzzle.gears.solved" = "true" and it closes.

#include <vector>

#include "puzzles/puzzle.h"

namespace LS50 {
class TSoundInstance;
}

class TGearsPuzzle : public TPuzzle {
 public:
  static constexpr int kNodes = 23;
  static constexpr int kLoose = 12;
  static constexpr int kMotor = 17;
  // The solution: loose gear k goes onto axle kSolution[k].
  static const int kSolution[kLoose];

  TGearsPuzzle();
  ~TGearsPuzzle() override;

  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint p) override;
  bool OnMouseUp(LS50::TPoint p) override;
  void Init() override;
  void Start() override;
  void SaveState() override;
  void Skip() override;
  void RefreshTextures() override {}

  // What a press on loose gear k does (the hit test is the caller's).
  void PickUp(int gear, LS50::TPoint p);
  static LS50::TVec2 NodePos(int node);
  static LS50::TVec2 ShelfPos(int gear);
  int GetGearNode(int gear) const { return mGearNode[gear]; }
  bool IsDragging() const { return bDragging; }
  bool IsDropping() const { return bDropping; }
  bool IsJammed() const { return bJammed; }
  bool IsEngaged(int node) const { return mNodes[node].bEngaged; }
  float GetSpeed(int node) const { return mNodes[node].mSpeed; }
  float GetAngle(int node) const { return mNodes[node].mAngle; }
  // The win test on the current speeds and engagements.
  bool IsSolved() const;

 private:
  struct SNode {
    LS50::TSpritePtr mSprite;
    bool bHasGear = false;
    float mRadius = 0;
    float mSpeed = 0;
    float mAngle = 0;
    bool bEngaged = false;
    int mKind = 0;
    bool bVisited = false;
    void SetSprite(const LS50::TSpritePtr& sprite) { mSprite = sprite; }
  };
  struct SEdge {
    int mFrom, mTo;
    float mLength;
  };

  bool Meshes(const SEdge& edge) const;
  void PutOnNode(int gear, int node);
  void TakeOffNode(int gear);
  void MarkConnected(int node);
  void SpreadSpeed(int node, float speed);
  void EngageTeeth(int node, float dt);
  void Respread();
  unsigned ClockTime();
  static float LooseRadius(int gear) { return gear < 4 ? 70.0f : 46.5f; }

  unsigned mTimeNow = 0, mTimeLast = 0, mWinTime = 0;
  bool bSolved = false;
  LS50::TSpritePtr mBackground;
  LS50::TVec2 mNodePos[kNodes];
  LS50::TSpritePtr mSticks[kNodes];
  LS50::TSpritePtr mGearCover;
  LS50::TSpritePtr mFixedGears[5];
  LS50::TSpritePtr mGears[kLoose];
  LS50::TVec2 mGearHome[kLoose];
  int mGearNode[kLoose] = {};
  float mGearAngle[kLoose] = {};
  int mSelected = 0, mTarget = -1;
  bool bDragging = false, bDropping = false, bJammed = false, bGearedAll = false;
  LS50::TVec2 mDragPoint;
  LS50::TVec2 mStickPivot;  // every axle picture leans towards it
  std::vector<SNode> mNodes;
  std::vector<SEdge> mEdges;
  boost::shared_ptr<LS50::TSoundInstance> mWorkSound, mStuckSound;
};
