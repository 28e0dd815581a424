#pragma once
// One location of a chapter: a background picture on the back layer, the
// scene pictures on the front layer, the scene's objects, click zones, zoom
// views, 3D models and the sparkles that mark hidden-object entrances. The
// chapter builds it through TSceneLoader, makes it current, forwards mouse
// events, update and draw to it and calls its operations by name from Lua.
// Pointer events go to the first open zoom, else to the click zones in their
// dispatch order (the chapter sorts them with TClickZone::ZoneBefore).
//
// Owns everything it lists (objects, pictures, models, zones, zooms,
// sparkle records) and the FX scene. Main thread only.

#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"

class TClickZone;
class TFXScene;
class THintItem;
class THintLevels;
class TRedObject;
class TShineItem;
class TShineLevels;
struct cdb_CardDeck;
class TSceneModel;
class TObject;
class TPic;
class TSceneHost;
class TZoom;
class TiXmlElement;
namespace LS50 {
class TSprite;
class TWindow;
}  // namespace LS50

// The sparkle that marks the entrance of a hidden-object scene.
struct THoShines {
  // Appends its "hoshine" element to parent.
  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  LS50::str name;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool active = false;
  bool played = false;  // the activation sound has played
};

// The current profile's game mode from the preferences ("curuser", then its
// "gamemode"); -1 when there is none. Mode 0 shows sparkles and effects.
int CurrentGameMode();

class TScene {
 public:
  explicit TScene(LS50::TWindow* owner);
  ~TScene();
  TScene(const TScene&) = delete;
  TScene& operator=(const TScene&) = delete;

  // Filling (the loader and the chapter). Null answers false.
  bool AddObject(TObject* object);
  // Takes the object off the list without deleting it.
  void RemoveObject(TObject* object);
  bool AddPic(TPic* pic);
  // Takes the model and hangs its sprite under the front layer.
  bool AddModel(TSceneModel* model);
  // The first model of that name; null when none.
  TSceneModel* FindModel(const LS50::str& name) const;
  bool AddClickZone(TClickZone* zone);
  bool AddZoom(TZoom* zoom);
  void AddNeighbourScene(const LS50::str& name) { mNeighbourScenes.push_back(name); }
  void AddNeededItem(const LS50::str& item) { mNeededItems.push_back(item); }
  void AddHoShine(int x1, int y1, int x2, int y2, const LS50::str& name);
  // The hints and shines of the description, in its order; the scene keeps
  // them until its hint and shine levels take them.
  void AddHint(THintItem* hint);
  void AddShine(TShineItem* shine);
  const std::vector<std::unique_ptr<THintItem>>& GetHints() const { return mHints; }
  const std::vector<std::unique_ptr<TShineItem>>& GetShines() const { return mShines; }
  // What the clue-card objects give the display (the caller owns the
  // results). The levels take the described hints and shines along.
  THintLevels* BuildHintLevel();
  TShineLevels* BuildShineLevel();
  cdb_CardDeck* BuildCardDeck() const;
  std::vector<TRedObject*> GetRedObjects() const;
  void SetGrayObjectOwner(const LS50::str& objectName, const LS50::str& redObjectName);
  // The loader reverses the zoom list after each zoom it adds.
  void ReverseZooms();
  // The chapter's stable sort of the click zones into dispatch order.
  void SortClickZones();

  // Lookups.
  TObject* FindObject(const LS50::str& name) const;
  TPic* FindPic(const LS50::str& name) const;
  TZoom* FindZoom(const LS50::str& name) const;
  TClickZone* FindClickZone(const LS50::str& name) const;
  LS50::str GetPicKey(const LS50::str& name) const;
  LS50::str GetOpenZoomName() const;
  boost::shared_ptr<LS50::TSprite> GetRootSprite(bool foldCentre);
  // A new list the caller owns (the objects are not).
  std::vector<TObject*>* GetGreenObjects() const;
  LS50::TVec3 GetParticlePosition(const LS50::str& name) const;

  // Operations by name (Lua through the chapter).
  bool ShowPic(const LS50::str& name);
  bool HidePic(const LS50::str& name);
  void SetClickZoneActive(const LS50::str& name, bool active);
  bool SetCursorText(const LS50::str& zoneName, const LS50::str& text);
  bool ClickByName(const LS50::str& name);
  void SetZoomOpen(const LS50::str& zoomName, bool open);
  bool SetScriptedObjectState(const LS50::str& objectName, const LS50::str& stateName, bool enterNow);
  void ShowAllClickZones(bool on);
  void ReenableClickZones(const LS50::str& name);
  void ShowModels();

  // Life cycle and frame.
  void Activate();
  void Reactivate();
  void Deactivate();
  void Release();
  void Update(float seconds);
  void Draw();
  bool OnMouseDown(const LS50::TPoint& point);
  bool OnMouseUp(const LS50::TPoint& point);
  bool OnMouseMove(const LS50::TPoint& point);
  bool AreTexturesReady() const;
  void SetAlpha(float alpha);
  void SetScale(float scale);
  boost::shared_ptr<LS50::TSprite> CreateScalePivot(float x, float y);
  void RemoveScalePivot();
  // The pointer turned back by the rotation holder's angle (unchanged
  // without one).
  LS50::TPoint TransformPoint(const LS50::TPoint& point) const;

  // Saved game: the "scene" element with its pictures, zones, zooms and
  // scripted objects that changed.
  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  // Items and the sparkles of hidden-object entrances.
  void OnItemPicked(const LS50::str& item);
  void ForgetCollectedItem(const LS50::str& item);
  // The item's name when it was collected here (its card is revealed and
  // the scene's gray objects become clickable), else empty.
  LS50::str ActivateCardForItem(const LS50::str& item);
  // The first red object listing a green object of that inventory name;
  // greenName (when given) gets that green object's name.
  TRedObject* FindRedForItem(const LS50::str& item, LS50::str* greenName) const;
  void ActivateHoShine(const LS50::str& name, bool withEffect);
  // The entrance to the hidden-object scene of that card sparkles (with
  // its sound when this scene is on show).
  void ActivateCard(const LS50::str& card, bool isCurrent);
  // The pictures named after the card's item show.
  void ActivateCardObject(const LS50::str& item);
  void DeactivateHoShine(const LS50::str& name);
  void PlayHoEndEffect(const LS50::TVec3& position);

  const std::vector<TObject*>& GetObjects() const { return mObjects; }
  const std::vector<TPic*>& GetPics() const { return mPics; }
  const std::vector<TSceneModel*>& GetModels() const { return mModels; }
  const std::vector<TClickZone*>& GetClickZones() const { return mClickZones; }
  const std::vector<TZoom*>& GetZooms() const { return mZooms; }
  const std::vector<LS50::str>& GetNeighbourScenes() const { return mNeighbourScenes; }
  const std::vector<THoShines*>& GetHoShines() const { return mSparkles; }
  TFXScene* GetFXScene() const { return mFXScene.get(); }
  const boost::shared_ptr<LS50::TSprite>& GetBackLayer() const { return mBackLayer; }
  const boost::shared_ptr<LS50::TSprite>& GetFrontLayer() const { return mFrontLayer; }
  const boost::shared_ptr<LS50::TSprite>& GetScalePivot() const { return mScalePivot; }
  LS50::TWindow* GetOwnerWindow() const { return mOwner; }
  bool IsMouseDownTaken() const { return bMouseDownTaken; }

  std::vector<LS50::str> mNeededItems;

 private:
  bool SetPicShown(const LS50::str& name, bool shown);
  TZoom* FirstOpenZoom() const;

  boost::shared_ptr<LS50::TSprite> mZoneOverlay;
  bool bMouseDownTaken = false;
  LS50::str mPressItem;  // held when the taken press began
  bool bDeactivating = false;
  std::vector<TObject*> mObjects;
  std::vector<TPic*> mPics;
  std::vector<TSceneModel*> mModels;
  std::vector<TClickZone*> mClickZones;
  std::vector<TZoom*> mZooms;
  std::vector<std::unique_ptr<THintItem>> mHints;
  // Owned until the shine level takes them: a scene whose level is never built would leak them.
  std::vector<std::unique_ptr<TShineItem>> mShines;
  std::vector<LS50::str> mNeighbourScenes;
  std::vector<THoShines*> mSparkles;

 public:
  std::vector<LS50::str> mCollectedItems;
  boost::shared_ptr<LS50::TSprite> mRotationHolder;

 private:
  boost::shared_ptr<LS50::TSprite> mScalePivot;
  boost::shared_ptr<LS50::TSprite> mFrontLayer;
  boost::shared_ptr<LS50::TSprite> mBackLayer;

 public:
  LS50::str mName;
  LS50::str mDisplayText;
  LS50::str mIcon;
  LS50::str mBackgroundKey;
  LS50::TVec2 mRotationCentre;
  LS50::TVec2 mPivotCentre;

 private:
  std::unique_ptr<TFXScene> mFXScene;

 public:
  bool bPicsInUse = false;
  bool bHoScene = false;
  LS50::str mParentScene;
  bool bLoadedFromSave = false;
  LS50::str mAmbience;
  float mScale = 0;
  bool bPivotActive = false;
  LS50::str mMusic;
  bool bComicsOn = false;
  bool bZonesShown = false;
  int mHoCount = 0;

 private:
  LS50::TWindow* mOwner;

 public:
  bool bBackgroundHeld = false;
  TSceneHost* mChapter = nullptr;  // the owning chapter, set after construction
};
