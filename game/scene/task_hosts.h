#pragma once
// What the task manager needs of its owner's other parts, behind two narrow
// interfaces: the phased-script manager and the chapter implement them in
// the gameplay window, the title screen and the demo's own pictures too.
// Main thread only.

#include <boost/shared_ptr.hpp>
#include <map>

#include "core/base/str.h"

class TFXScene;
class TSceneModel;
namespace LS50 {
class TScript;
class TSprite;
}  // namespace LS50

// The phased-script manager of the game in progress.
class TTaskScriptHost {
 public:
  virtual ~TTaskScriptHost() = default;
  // Id of the phased script that is running Lua code now.
  virtual int GetCurrentScriptId() const = 0;
  // Continues the script that waits on id after its task ended.
  virtual void ResumeScript(int id) = 0;
  // The script whose Lua state gets the launcher globals.
  virtual LS50::TScript* GetScript() = 0;
};

// The running chapter, as far as tasks look into it.
class TTaskSceneHost {
 public:
  virtual ~TTaskSceneHost() = default;
  // Name of the current scene, empty when none.
  virtual LS50::str GetCurrentSceneName() const = 0;
  // The sprite of the scene picture named name (inside the zoom window
  // zoomName when that is not empty); empty when none.
  virtual boost::shared_ptr<LS50::TSprite> FindPicSprite(const LS50::str& name,
                                                         const LS50::str& zoomName) = 0;
  // The sprite of the picture named name in the current scene only (its
  // zoom windows too); empty when none.
  virtual boost::shared_ptr<LS50::TSprite> FindCurrentScenePic(const LS50::str& name) = 0;
  // The root sprite of the loaded scene of that name; empty when none.
  virtual boost::shared_ptr<LS50::TSprite> FindSceneRoot(const LS50::str& scene) = 0;
  // A named sprite of one of the FX screens ("gui", "gamescreen"), of a
  // scene's fx scene ("fxscene" with the scene's name) or the inventory's
  // picture of an item ("inv"); empty when none.
  virtual boost::shared_ptr<LS50::TSprite> FindFxSprite(const LS50::str& parent, const LS50::str& scene,
                                                        const LS50::str& name) = 0;
  // The FX layer of the loaded scene of that name, or of its zoom view
  // zoomName when that is not empty; null when none.
  virtual TFXScene* FindFxScene(const LS50::str&, const LS50::str&) { return nullptr; }
  // The first model of that name in the loaded scenes; null when none.
  virtual TSceneModel* FindModel(const LS50::str&) { return nullptr; }
  // The particle system named name of a scene's fx scene ("fxscene", with
  // the zoom view zoomName when not empty) or of an FX screen ("gui",
  // "gamescreen"); empty when none.
  virtual boost::shared_ptr<LS50::TSprite> FindFxParticle(const LS50::str&, const LS50::str&, const LS50::str&,
                                                          const LS50::str&) {
    return boost::shared_ptr<LS50::TSprite>();
  }
  // The zoom view open in the loaded scene of that name; empty when none.
  virtual LS50::str GetOpenZoomName(const LS50::str&) const { return LS50::str(); }
  // The GUI FX screen's fader sprite; empty when none.
  virtual boost::shared_ptr<LS50::TSprite> GetFaderSprite() = 0;
  // A global state of the chapter, or def when it is unset.
  virtual LS50::str GetGlobalState(const LS50::str& name, const LS50::str& def) const = 0;
  // Stores a global state in the chapter (the tutorial switch's answer);
  // nothing without a chapter to keep it.
  virtual void SetGlobalState(const LS50::str&, const LS50::str&) {}
  // The inventory picture key ("inv_texture") of the green object of that
  // name; empty when the chapter has no such green object.
  virtual LS50::str GetGreenObjectTexture(const LS50::str&) const { return LS50::str(); }
};

// A scene host over plain maps of named sprites: the demo and the tests
// register their pictures here.
class TNamedSpriteScene : public TTaskSceneHost {
 public:
  LS50::str mCurrentScene;
  std::map<LS50::str, boost::shared_ptr<LS50::TSprite>> mPics;
  // Those of mPics that the current scene has.
  std::map<LS50::str, boost::shared_ptr<LS50::TSprite>> mCurrentScenePics;
  std::map<LS50::str, boost::shared_ptr<LS50::TSprite>> mSceneRoots;
  std::map<LS50::str, boost::shared_ptr<LS50::TSprite>> mFxSprites;  // key "parent/scene/name"
  std::map<LS50::str, boost::shared_ptr<LS50::TSprite>> mFxParticles;  // key "parent/scene/zoom/name"
  boost::shared_ptr<LS50::TSprite> mFader;
  std::map<LS50::str, LS50::str> mGlobalStates;

  LS50::str GetCurrentSceneName() const override { return mCurrentScene; }
  boost::shared_ptr<LS50::TSprite> FindPicSprite(const LS50::str& name, const LS50::str& zoomName) override;
  boost::shared_ptr<LS50::TSprite> FindCurrentScenePic(const LS50::str& name) override;
  boost::shared_ptr<LS50::TSprite> FindSceneRoot(const LS50::str& scene) override;
  boost::shared_ptr<LS50::TSprite> FindFxSprite(const LS50::str& parent, const LS50::str& scene,
                                                const LS50::str& name) override;
  boost::shared_ptr<LS50::TSprite> FindFxParticle(const LS50::str& parent, const LS50::str& scene,
                                                  const LS50::str& zoom, const LS50::str& name) override;
  boost::shared_ptr<LS50::TSprite> GetFaderSprite() override { return mFader; }
  LS50::str GetGlobalState(const LS50::str& name, const LS50::str& def) const override {
    auto it = mGlobalStates.find(name);
    return it == mGlobalStates.end() ? def : it->second;
  }
  void SetGlobalState(const LS50::str& name, const LS50::str& value) override { mGlobalStates[name] = value; }
};
