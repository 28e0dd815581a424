#pragma once
// "butcher_gears": three large gears with chains, three small gears and
// three triggers. A click on a large gear turns the gears a quarter turn
// and toggles two triggers; the click sequence centre, top, bottom with the
// right triggers on toggles the top trigger once more, the only way to an
// odd count. All three triggers in: 2 s later "butcher_gears.solved" =
// "true" and the puzzle closes. Nothing is kept between openings.

#include "puzzles/puzzle.h"
#include "render/animated_sprite.h"

class TButcherGears : public TPuzzle {
 public:
  // Trigger and gear indices: 0 top, 1 centre, 2 bottom.
  // The triggers and the sequence after a click on gear k.
  static void ClickRules(int k, bool triggerOn[3], int& sequence);
  // The rules alone, to be tried without the puzzle.
  struct TRules {
    bool bTriggerOn[3] = {};  // top, centre, bottom
    int mSequence = 0;
    void Click(int k) { ClickRules(k, bTriggerOn, mSequence); }
    bool AllOn() const { return bTriggerOn[0] && bTriggerOn[1] && bTriggerOn[2]; }
  };

  TButcherGears();
  ~TButcherGears() override;

  void Init() override;
  void Start() override {}
  void SaveState() override {}
  void Skip() override;
  void RefreshTextures() override {}
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;

  // What a click on large gear k does; false when clicks are refused.
  bool ClickGear(int k);
  bool IsTriggerOn(int k) const { return bTriggerOn[k]; }
  bool IsEngaged(int k) const { return bTriggerEngaged[k]; }
  float TriggerX(int k) const { return Trigger(k)->mSpec.matrix.GetPosition().x; }
  bool IsInputEnabled() const { return bInputEnabled; }

 private:
  void RotateGears(float a, const int signs[3]);
  void Solved();

  using TSpriteField = LS50::TSpritePtr TButcherGears::*;
  using TChainField = LS50::TAnimatedSpritePtr TButcherGears::*;
  // The sprites by place, 0 top, 1 centre, 2 bottom: every step reads them
  // by the turn's index.
  static const TChainField kChains[3];
  static const TSpriteField kBigGears[3], kSmallGears[3], kTriggers[3];
  LS50::TAnimatedSpritePtr& Chain(int k) { return this->*kChains[k]; }
  LS50::TSpritePtr& BigGear(int k) { return this->*kBigGears[k]; }
  LS50::TSpritePtr& SmallGear(int k) { return this->*kSmallGears[k]; }
  const LS50::TSpritePtr& Trigger(int k) const { return this->*kTriggers[k]; }

  LS50::TSpritePtr mBg;
  LS50::TAnimatedSpritePtr mChainTop, mChainCenter, mChainBottom;
  LS50::TSpritePtr mGearBigTop, mGearBigCenter, mGearBigBottom;
  LS50::TSpritePtr mGearSmallTop, mGearSmallCenter, mGearSmallBottom;
  LS50::TSpritePtr mTriggerBottom, mTriggerCenter, mTriggerTop;
  LS50::TSpritePtr mCover;
  float mTurnAngle[3] = {}, mTurnTarget[3] = {};
  float mTimer = 0;
  int mSequence = 0;
  bool bTurning[3] = {};
  bool bInputEnabled = false, bTriggersActive = false, bAutoSolve = false, bAutoTurning = false, bIntro = true;
  bool bTurnDirection[3] = {};
  bool bTriggerOn[3] = {};  // top, centre, bottom
  bool bTriggerEngaged[3] = {};
  bool bClosed = false;
};
