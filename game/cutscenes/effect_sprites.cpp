/*
 * Creates, finds and removes named sprites in one of two places. Make, Find and Remove first ask
 * OnComic and then go either to the registry of the comic's task manager or to the FX layer of the
 * scene at the task's location. The choice rests on the comic owner pointer alone, so a comic task
 * whose registry is missing gets null and does not fall back to the scene.
 */
#include "cutscenes/effect_sprites.h"

#include "cutscenes/comic_task_manager.h"
#include "cutscenes/comics_registry.h"
#include "scene/fx_scene.h"
#include "render/sprite.h"
#include "tasks/task_base.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"

using LS50::str;

bool TEffectSprites::OnComic() const { return mTask.mComicOwner != nullptr; }

TComicsObjectRegistry* TEffectSprites::Registry() const {
  return mTask.mComicOwner ? mTask.mComicOwner->GetRegistry() : nullptr;
}

TFXScene* TEffectSprites::SceneLayer() const {
  TTaskManager* owner = mTask.mOwner;
  return owner && owner->mChapter ? owner->mChapter->FindFxScene(mTask.GetLocation(), str()) : nullptr;
}

boost::shared_ptr<LS50::TSprite> TEffectSprites::Make(const str& comicLayer, const str& name, const str& texture,
                                                      float x, float y, float alpha, int layer,
                                                      bool useCentre) const {
  if (OnComic()) {
    TComicsObjectRegistry* registry = Registry();
    if (!registry) return boost::shared_ptr<LS50::TSprite>();
    // Mends sprites left on the page for good: the registry forgets, not removes, a sprite whose name is taken again.
    registry->RemoveSprite(name);
    return registry->CreateSprite(comicLayer, name, texture, x, y, alpha, layer, true, 0, 0);
  }
  TFXScene* fx = SceneLayer();
  if (!fx) return boost::shared_ptr<LS50::TSprite>();
  // Mends a wrong picture: the FX layer keeps a taken name's old sprite, with another task's texture and place.
  fx->DeleteSprite(name);
  fx->CreateSprite(name, texture, x, y, alpha, layer, useCentre, false);
  // The result is looked up by name, so it is null if the layer holds no such sprite after the
  // call above.
  return fx->FindSprite(name);
}

boost::shared_ptr<LS50::TSprite> TEffectSprites::Find(const str& name) const {
  if (OnComic()) {
    TComicsObjectRegistry* registry = Registry();
    return registry ? registry->GetSprite(name) : boost::shared_ptr<LS50::TSprite>();
  }
  TFXScene* fx = SceneLayer();
  return fx ? fx->FindSprite(name) : boost::shared_ptr<LS50::TSprite>();
}

// Takes the same branch as Make, so a sprite is removed from the place it was made in as long as
// the task's owner and location are unchanged.
void TEffectSprites::Remove(const str& name) const {
  if (OnComic()) {
    if (TComicsObjectRegistry* registry = Registry()) registry->RemoveSprite(name);
  } else if (TFXScene* fx = SceneLayer()) {
    fx->DeleteSprite(name);
  }
}

str TEffectSprites::Where() const {
  return OnComic() ? str("the comic") : str::Printf("the scene '%s'", mTask.GetLocation().c_str());
}
