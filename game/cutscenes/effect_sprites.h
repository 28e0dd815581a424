#pragma once
// Where an effect task that both comics and scenes launch keeps the sprites
// it makes: in a layer of the comic's object registry when a comic's task
// manager owns the task, else in the FX layer of the task's scene. The
// place is looked up at each call, so a task that outlives its comic or
// scene touches nothing. Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"

class TComicsObjectRegistry;
class TFXScene;
class TTask_base;
namespace LS50 {
class TSprite;
}

class TEffectSprites {
 public:
  explicit TEffectSprites(const TTask_base& task) : mTask(task) {}

  bool OnComic() const;
  // Replaces a sprite of that name. On a comic page it goes into the layer
  // comicLayer, anchored at its top-left corner; in a scene useCentre says
  // how the FX layer anchors it. Null when neither place exists.
  boost::shared_ptr<LS50::TSprite> Make(const LS50::str& comicLayer, const LS50::str& name,
                                        const LS50::str& texture, float x, float y, float alpha, int layer,
                                        bool useCentre) const;
  // The sprite of that name; null when there is none or no place.
  boost::shared_ptr<LS50::TSprite> Find(const LS50::str& name) const;
  void Remove(const LS50::str& name) const;
  // The comic, or the scene named by the task's location, for log lines.
  LS50::str Where() const;

 private:
  TComicsObjectRegistry* Registry() const;
  TFXScene* SceneLayer() const;

  const TTask_base& mTask;
};
