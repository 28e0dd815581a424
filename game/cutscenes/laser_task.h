#pragma once
// "LaserTask": invisible laser beams (pictures of a scene) show where the
// player sprays them. With the spray "ch6.spray" in hand and the button
// down, a spray particle follows the pointer and every 100 ms each beam
// whose middle is within 100 pixels of the spray point gains alpha. Once
// every beam has at least 0.1, the task sets its global state to "solved",
// dims the beams and brings them up to full within a second, and ends.
// A transparent full-screen window of the top modal window takes the mouse.
// A game saved after the solve resumes in that last fade. Main thread only.

#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/vec.h"
#include "gui/tutorial_window.h"

class TFXScene;

// Its window is a separate object: a task that was itself the modal window's
// child would be deleted with that window while its manager still holds it.
class TLaserTask : public TTutorialTask {
 public:
  static constexpr const char* kSpray = "ch6.spray";
  static constexpr unsigned kSampleMs = 100;
  static constexpr float kReach = 100;

  ~TLaserTask() override;
  void SetupWindow() override;
  void Resume() override;
  void SaveProgress() override;
  bool Animate() override;
  void Draw() override {}
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseUp(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;
  bool OnMouseLeave() override;
  void RefreshTextures() override {}

  bool IsSolved() const { return bSolved; }
  bool IsSpraying() const { return bSpraying; }
  const std::vector<boost::shared_ptr<LS50::TSprite>>& GetBeams() const { return mBeams; }

 private:
  TFXScene* Layer() const;
  LS50::str SoundName() const { return mScene + "LaserTask"; }
  void SetActive(bool active);
  void StopSpray();
  void Spray();
  void Fade(unsigned now);
  void MoveParticle(LS50::TPoint point);

  LS50::TVec2 mSprayPoint;
  bool bSampleReady = false;
  LS50::str mScene;
  bool bTimerStarted = false, bSpraying = false, bSolved = false, bRunning = true, bInScene = false;
  unsigned mNow = 0, mLastTime = 0, mSprayTime = 0, mSolvedTime = 0;
  LS50::TVec2 mPointer;
  LS50::TVec2 mParticlePosition;
  // No parent kept here: the scene's effects entry holds the particle under
  // the scene's effects parent and takes it off there (see SetupWindow).
  boost::shared_ptr<LS50::TSprite> mParticle;
  LS50::str mGlobalState;
  std::vector<boost::shared_ptr<LS50::TSprite>> mBeams;
};
