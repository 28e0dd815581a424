#pragma once
// The visual of a hint: sixteen sparks leave the hint corner, circle the
// target for about three seconds and drop away, each with a glittering
// trail, on the display's effect screen. Scripts start it with the target
// (and radius or sprite name) that a hint message carried. Ends at once on
// a scene change, or when a close-up opens over an effect started in the
// scene; a task restored from a saved game ends at its first update.

#include <array>
#include <memory>

#include "gui/hint_spark_paths.h"
#include "render/sprite.h"
#include "tasks/task_base.h"

class TFX_Screen;
class TFxSprite;

class THintSparksTask : public TTask_base {
 public:
  ~THintSparksTask() override;

  void Start() override;
  void Resume() override;
  bool Animate() override;
  // The sparks' paths once started.
  const THintSparkPaths* GetPaths() const { return mPaths.get(); }
  const boost::shared_ptr<TFxSprite>& GetTrail(int spark) const { return mTrails[size_t(spark)]; }

 private:
  LS50::str State(const char* name, const char* def) const;
  void Place(unsigned now);

  unsigned mNow = 0, mStart = 0, mEnd = 0;
  LS50::str mLocation;
  bool bStartedInZoom = false;
  std::unique_ptr<THintSparkPaths> mPaths;
  std::array<LS50::TSpritePtr, THintSparkPaths::kSparks> mSparks;
  std::array<boost::shared_ptr<TFxSprite>, THintSparkPaths::kSparks> mTrails;
  TFX_Screen* mScreen = nullptr;
};
