#pragma once
// "VideoTextScale", a comic effect: copies of one picture (or movie) appear
// one after another at random places, each growing from a start scale to a
// destination scale while it fades in and out, for a number of cycles.
// The comic engine gives the sprites a layer through the layer hook; other
// owners leave the sprites unattached. No progress is saved: a restored task
// starts over. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "core/base/vec.h"
#include "render/sprite.h"
#include "tasks/task_base.h"

class TVideoPlayer;

class TVideoTextScale : public TTask_base {
 public:
  struct sVideoText {
    sVideoText();
    ~sVideoText();
    LS50::str name;
    float scale = 1;
    LS50::TVec3 position;
    LS50::TVec2 pivot;
    float time = 0;
    float delay = 0;
    float alpha = 0;
    std::unique_ptr<TVideoPlayer> player;  // video mode only
    bool active = true;
    int cyclesLeft = 0;
    LS50::TSpritePtr sprite;
  };
  // Adds (true) or removes (false) a sprite to or from the named layer of
  // the comic engine that owns the task.
  using TLayerHook = std::function<void(const LS50::str& layer, const LS50::TSpritePtr& sprite, bool add)>;

  TVideoTextScale();
  ~TVideoTextScale() override;

  void Start() override { Setup(); }
  void Resume() override { Setup(); }
  bool Animate() override;

  void SetLayerHook(TLayerHook hook) { mLayerHook = std::move(hook); }
  const std::vector<std::unique_ptr<sVideoText>>& GetItems() const { return mItems; }
  bool IsFinishing() const { return bFinishing; }

 private:
  void Setup();
  void Place(sVideoText& item);
  void Finish(sVideoText& item);

  unsigned mLastTime = 0;
  float mDuration = 1;
  LS50::str mBaseName;
  LS50::str mLayer;
  float mDestScale = 2;
  float mStartScale = 1;
  float mSpeed = 1;
  float mDelay = 1;
  int mCount = 1;
  int mCycles = 3;
  bool bVideo = false;
  float mElapsed = 0;
  bool bFinishing = false;
  int mRemaining = 0;
  std::vector<std::unique_ptr<sVideoText>> mItems;
  TLayerHook mLayerHook;
};
