#pragma once
// "Bg51Signs": the nine rune signs of scene "bg51" circling on a flat ring,
// each in its shimmer of evil forces. It watches the pair states the rune
// field writes: for each newly found pair six destroyers fly from the two
// matched stones to the sign on the ring (2 s), the sign flashes, rises,
// shakes and vanishes (1 s) and the others spread out again (3 s). When the
// last sign is gone the task ends. Nothing of the animation is saved: a
// restored ring shows the signs whose pairs are still open.

#include <boost/shared_ptr.hpp>

#include "puzzles/bg51_runes.h"
#include "tasks/task_base.h"

class TChapter;
class TFxSprite;

class TBg51Signs : public TTask_base {
 public:
  static const LS50::TVec2 kCentre;
  enum ESign { kShown = 0, kFlashing = 1, kGone = 2 };

  TBg51Signs() = default;
  ~TBg51Signs() override;

  void Start() override { SetUp(); }
  void Resume() override { SetUp(); }
  void SaveProgress() override {}
  bool Animate() override;

  int Remaining() const { return mNumber; }
  int SignState(int i) const { return mSignState[i]; }
  bool IsBusy() const { return bFlash || bRespacing || bFlight; }
  bool IsActive() const { return bActive; }
  float AngleOf(int i) const { return mAngle[i]; }
  LS50::TVec2 PositionOf(int i) const { return mSigns[i]->mSpec.matrix.GetPosition(); }
  LS50::TVec2 DestroyerAt(int d) const { return mDestroyers[d]->mSpec.matrix.GetPosition(); }
  TFxSprite* GetTrail(int d) const { return mTrails[d].get(); }
  TFxSprite* GetSignDestroyer() const { return mSignDestroyer.get(); }
  // The re-spacing targets when the sign at list position idx leaves a
  // ring of `left` signs (angles by list position, in and out).
  static void Respace(int left, int idx, const float* current, float* start, float* end, float* time);

 private:
  void SetUp();
  TChapter* Chapter() const;
  void StartDestruction(int i);
  void Flight(float dt);
  void Look(float dt);
  void Respacing(float dt);
  void Ring(float dt);
  static void SetActive(const boost::shared_ptr<TFxSprite>& effect, bool on);

  unsigned mNow = 0, mLastTime = 0;
  bool bActive = false, bSetUp = false;
  LS50::TSpritePtr mSigns[9], mGlows[9], mFlashes[9];
  Bg51::TShimmerTextures mShimmerTextures;
  Bg51::TShimmer mShimmer[9];
  float mPhase = 0;
  LS50::TSpritePtr mRoot;
  int mNumber = 0;
  int mList[9] = {};
  float mAngle[9] = {};
  float mPulseTime = 0;
  Bg51::TCycles mCycles;
  int mSignState[9] = {};
  float mFlashTime = 0;
  bool bFlash = false, bFlashCompleted = false;
  bool bDestroyed[9] = {};
  bool bRespacing = false;
  int mJustRemoved = -1;
  float mStartAngle[9] = {}, mEndAngle[9] = {}, mRespaceTime = 0;
  bool bFlight = false;
  LS50::TVec2 mPaths[6][7];
  float mFlightTime = 0;
  LS50::TSpritePtr mDestroyers[6];
  boost::shared_ptr<TFxSprite> mTrails[6];
  boost::shared_ptr<TFxSprite> mSignDestroyer;
  int mDestroying = -1;
};
