#pragma once
// The named effects of a scene, a zoom view or the main menu: plain
// sprites, texts, hint shines, animated sprites and Lua particle systems,
// all hung under the owner's sprite and drawn with it. Scripts create and
// remove them by name; savable entries go into the owner's saved element as
// "fx_scene", particle systems with the variables scripts set on them.
// Owned by its scene, zoom or menu; main thread only.

#include <list>
#include <memory>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/colour.h"
#include "core/base/str.h"

class TiXmlElement;
class TFxSprite;
class TFxSpriteAnimTask;
namespace LS50 {
class TAnimatedSprite;
class TClock;
class TModalWindow;
class TSprite;
}  // namespace LS50

// One named effect of the layer.
struct FX_Wrapper {
  LS50::str name;
  LS50::str source;
  LS50::str type;  // "sprite", "text", "particle" or "ani" (shine)
  LS50::str text;
  LS50::str font;
  int size = 0;
  bool savable = false;
  boost::shared_ptr<LS50::TSprite> sprite;
  boost::shared_ptr<LS50::TAnimatedSprite> animated;
  boost::shared_ptr<TFxSprite> effect;
  TFxSpriteAnimTask* task = nullptr;  // owned by the owner's task list
  // Variables set on the particle system, in the order set.
  std::vector<std::pair<LS50::str, LS50::str>> vars;
};

class TFXScene {
 public:
  // owner: the modal window whose task list runs the particle tasks (may be
  // null: the shared effect task then runs them).
  TFXScene(LS50::TModalWindow* owner, const boost::shared_ptr<LS50::TSprite>& parent);
  // Takes every entry off the parent.
  ~TFXScene();
  TFXScene(const TFXScene&) = delete;
  TFXScene& operator=(const TFXScene&) = delete;

  // The owners' per-frame hook: the particles run as tasks of the owner's
  // modal layer, so nothing is left to advance here.
  void Update() {}

  // Each returns the new entry, or null when the name is taken.
  FX_Wrapper* CreateSprite(const LS50::str& name, const LS50::str& texture, float x, float y, float alpha, int layer,
                           bool useCentre, bool savable);
  FX_Wrapper* CreateText(const LS50::str& name, const LS50::str& text, const LS50::str& font, int size, float x,
                         float y, float alpha, int layer, bool useCentre, const LS50::TColor& colour);
  FX_Wrapper* CreateShine(const LS50::str& name, float x, float y);
  FX_Wrapper* CreateAnimatedSprite(const LS50::str& name, const LS50::str& animation, float x, float y, float alpha,
                                   int layer, bool savable);
  // An existing particle of that name is returned unchanged. savable: the
  // system is written by Save.
  FX_Wrapper* CreateParticle(const LS50::str& name, const LS50::str& file, float x, float y, int layer,
                             bool savable);

  // First entry of the name wins; empty when none.
  boost::shared_ptr<LS50::TSprite> GetSprite(const LS50::str& name) const;
  boost::shared_ptr<LS50::TAnimatedSprite> GetAnimatedSprite(const LS50::str& name) const;
  boost::shared_ptr<LS50::TSprite> GetParticle(const LS50::str& name) const;
  // The names the effect tasks know them by.
  boost::shared_ptr<LS50::TSprite> FindSprite(const LS50::str& name) const { return GetSprite(name); }
  bool DeleteSprite(const LS50::str& name) { return RemoveSprite(name); }
  const FX_Wrapper* FindParticleEntry(const LS50::str& name) const;

  // Each removes the first entry of the name; false when none.
  bool RemoveSprite(const LS50::str& name);
  bool RemoveAnimatedSprite(const LS50::str& name);
  bool RemoveShine(const LS50::str& name) { return RemoveAnimatedSprite(name); }
  bool RemoveParticle(const LS50::str& name);

  // A number or a quoted string for a global of every particle system of
  // that name, kept for the saved game. False when no system has the name
  // or the pair is refused.
  bool SetParticleVar(const LS50::str& name, const LS50::str& var, const LS50::str& value);
  void HideParticles();
  void ShowParticles();
  void PauseParticles();
  void ResumeParticles();
  bool IsRunning() const { return bRunning; }
  // Every entry off the parent; both lists empty.
  void Clear();

  const boost::shared_ptr<LS50::TSprite>& GetFader() const { return mFader; }
  // The owner's sprite the entries hang under.
  const boost::shared_ptr<LS50::TSprite>& GetParent() const { return mParent; }
  TiXmlElement* Save(TiXmlElement* parent) const;
  // Adds the saved entries to the existing ones; nothing for null.
  void Load(const TiXmlElement* element);
  size_t GetCount() const { return mSprites.size() + mParticles.size(); }

 private:
  FX_Wrapper* AddSpriteEntry(FX_Wrapper* entry, const boost::shared_ptr<LS50::TSprite>& sprite, float x, float y,
                             float alpha, bool useCentre);
  std::list<std::unique_ptr<FX_Wrapper>>::iterator FindFirst(const LS50::str& name);
  TFxSpriteAnimTask* MakeTask();

  boost::shared_ptr<LS50::TSprite> mFader;
  boost::shared_ptr<LS50::TSprite> mParent;
  std::list<std::unique_ptr<FX_Wrapper>> mSprites;
  std::list<std::unique_ptr<FX_Wrapper>> mParticles;
  LS50::TModalWindow* mOwner;
  boost::shared_ptr<LS50::TClock> mClock;
  // The task that steps this layer's particles; empty once its task list
  // deleted it.
  std::shared_ptr<TFxSpriteAnimTask*> mTaskSlot = std::make_shared<TFxSpriteAnimTask*>(nullptr);
  bool bRunning = true;
};
