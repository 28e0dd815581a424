#pragma once
// The running chapter: the scenes of one level of the game map, some loaded,
// one current. It assembles the chapter description from the level's files,
// loads scenes from it, switches between the current and an incoming scene,
// forwards draw, update and the mouse to them, owns the global states and
// answers lookups by name across its loaded scenes (current scene first for
// objects). Scripts reach it through the gameplay window's Lua globals.
// Owns its scenes, the store and the description; main thread only.

#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "base/texture_refresh_task.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "base/game_map_reader.h"
#include "scene/chapter_display.h"
#include "scene/scene_host.h"
#include "scene/task_hosts.h"

class TFX_Screen;
class TGlobalStates;
class TGreenObjectComplex;
class TChapterDisplay;
class TPic;
class TScene;
class TiXmlElement;
namespace LS50 {
class TModalWindow;
class TSprite;
}  // namespace LS50

class TChapter : public TTextureRefreshListenerInterface, public TSceneHost, public TTaskSceneHost {
 public:
  explicit TChapter(LS50::TModalWindow* owner);
  ~TChapter() override;
  TChapter(const TChapter&) = delete;
  TChapter& operator=(const TChapter&) = delete;

  // A new game of the level (its name and its description files). A level is
  // its name with the game map's list of files, not one file: each scene has
  // a file of its own whose load flag says whether it is loaded at start.
  void Start(const LS50::str& name, const std::vector<tLevel>& files);
  // Restores from the "Gamewindow" root of a saved game.
  void Load(const LS50::str& name, const std::vector<tLevel>& files, const TiXmlElement* root);
  // Appends "Chapter" (a free element when parent is null, the caller's).
  TiXmlElement* Save(TiXmlElement* parent) const;

  // Scenes.
  bool LoadScene(const LS50::str& name, const LS50::str& previousScene) override;
  int UnloadScene(const LS50::str& name, bool keepLoaded);
  void SetScene(LS50::str name);
  void SetNewScene(LS50::str name);
  void NewToCurrent();
  void DrawCurrentOnTop() { mTopScene = mCurrentScene; }
  void SetCurrentScene(const LS50::str& name);

  // Frame and input (the game screen).
  void Update(float seconds);
  void ProcessCollectedCard();
  // A hidden-object scene's card became active: the scene holding its
  // entrance reacts (sparkle, sound), and every scene shows the objects and
  // zones its active cards wait for.
  void ActivateCard(const LS50::str& hoScene);
  void ActivateCardZones();
  // An item found for a hidden-object scene: that loaded scene marks the
  // card that stands for it.
  void OnItemPicked(const LS50::str& scene, const LS50::str& item);
  void Draw();
  bool OnMouseDown(const LS50::TPoint& point);
  bool OnMouseMove(const LS50::TPoint& point);
  bool OnMouseUp(const LS50::TPoint& point);
  void RefreshTextures() override;

  // Lookups.
  TScene* FindScene(const LS50::str& name) const;
  bool HasScene(const LS50::str& name) const override { return FindScene(name) != nullptr; }
  bool HasScenePics(const LS50::str& name) const;
  TObject* FindObject(const LS50::str& name) const override;
  TPic* FindPic(const LS50::str& name) const;
  TZoom* FindZoom(const LS50::str& name) const override;
  LS50::str GetGreenObjectInventoryName(const LS50::str& name) const;
  // The kind text of green objects.
  static const char* const kGreenObjectKind;

  // Scene commands (Lua).
  void SetZoom(LS50::str name, bool open);
  void SetState(LS50::str object, LS50::str state);
  void SetStateSilent(LS50::str object, LS50::str state);
  void ShowPic(LS50::str name);
  void HidePic(LS50::str name);
  void SetPicAlpha(LS50::str name, float alpha);
  void HideObjectAndDisableClickZone(LS50::str name);
  void SetClickZone(LS50::str name, bool active);
  void OnMouseClick(LS50::str name);
  void ShowMeTheMoney();
  void SetCursorText(LS50::str name, LS50::str text);
  bool ZoomShow(LS50::str name, bool show);
  bool ZoomForceClose(LS50::str name);
  bool ZoomForceOpen(LS50::str name);
  void ShowAllClickZones(bool on);
  LS50::str IsCardActive(LS50::str card);
  void AddNeededItem(const LS50::str& scene, const LS50::str& item);

  // Global states (Lua).
  // Also the task host's: tasks (the tutorial switch) store their answers here.
  void SetGlobalState(const LS50::str& key, const LS50::str& value) override;
  void SetGlobalStateSilent(LS50::str key, LS50::str value);
  // GetGlobalState for Lua: the binding takes no const member.
  LS50::str GetGlobalStateOr(LS50::str key, LS50::str defaultValue);
  void FlushGlobalState(LS50::str key);
  void FlushGlobalStates();
  void DebugWrite_GlobalStates();
  void TurnOffTrigger(LS50::str name);

  // TSceneHost.
  TGlobalStates* GetGlobalStates() override { return mGlobalStates; }
  void AddComplexGreen(TGreenObjectComplex* object) override;
  LS50::TClockPtr GetClock() override;

  // TTaskSceneHost.
  LS50::str GetCurrentSceneName() const override;
  boost::shared_ptr<LS50::TSprite> FindPicSprite(const LS50::str& name, const LS50::str& zoomName) override;
  boost::shared_ptr<LS50::TSprite> FindCurrentScenePic(const LS50::str& name) override;
  boost::shared_ptr<LS50::TSprite> FindSceneRoot(const LS50::str& scene) override;
  TSceneModel* FindModel(const LS50::str& name) override;
  TFXScene* FindFxScene(const LS50::str& scene, const LS50::str& zoomName) override;
  boost::shared_ptr<LS50::TSprite> FindFxParticle(const LS50::str& parent, const LS50::str& scene,
                                                  const LS50::str& zoomName, const LS50::str& name) override;
  LS50::str GetOpenZoomName(const LS50::str& scene) const override;
  boost::shared_ptr<LS50::TSprite> FindFxSprite(const LS50::str& parent, const LS50::str& scene,
                                                const LS50::str& name) override;
  boost::shared_ptr<LS50::TSprite> GetFaderSprite() override;
  LS50::str GetGlobalState(const LS50::str& name, const LS50::str& def) const override;

  // The GUI and its effect screen, as the gameplay window made them.
  void RevealCard(const LS50::str& redName) override {
    if (mGui) mGui->RevealCard(redName);
  }
  void SetGui(TChapterDisplay* gui, TFX_Screen* fxGui) {
    mGui = gui;
    mFxGui = fxGui;
  }
  TScene* GetCurrentScene() const { return mCurrentScene; }
  TScene* GetNewScene() const { return mNewScene; }
  TScene* GetTopScene() const { return mTopScene; }
  const std::vector<TScene*>& GetScenes() const { return mScenes; }
  const LS50::str& GetName() const { return mName; }
  const LS50::str& GetStartScene() const { return mStartScene; }
  const TiXmlElement* GetChapterXml() const { return mChapterXml.get(); }

 private:
  void BuildChapterXml(const LS50::str& name, const std::vector<tLevel>& files);
  // Builds one scene of a starting or restored game from its element
  // (saved root or null), appends it and registers it and its items.
  TScene* BuildScene(const TiXmlElement* element, const TiXmlElement* savedRoot);
  void RegisterWithGui(TScene* scene, const TiXmlElement* element);
  void RegisterItems(TScene* scene);
  void RegisterChapterObjects(const TiXmlElement* sceneElement);
  void UpdateAll();
  void PostLocation(const LS50::str& name, bool withState);
  void SetStateIn(const LS50::str& object, const LS50::str& state, bool notify);

  LS50::str mStartScene;
  TScene* mCurrentScene = nullptr;
  TScene* mNewScene = nullptr;
  TScene* mTopScene = nullptr;
  bool bStarted = false;
  std::vector<TScene*> mScenes;  // owned
  TGlobalStates* mGlobalStates;  // owned
  // No copy of an owner's shared refresh reference: this engine's modal windows keep none to copy.
  LS50::TModalWindow* mSceneOwner;
  LS50::str mName;
  TTextureRefreshTask* mRefreshTask = nullptr;  // owned
  std::unique_ptr<TiXmlElement> mChapterXml;
  std::vector<std::unique_ptr<TGreenObjectComplex>> mComplexGreens;
  TChapterDisplay* mGui = nullptr;
  TFX_Screen* mFxGui = nullptr;
};
