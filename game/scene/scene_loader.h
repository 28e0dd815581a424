#pragma once
// Builds a scene from its "scene" element of the chapter's description.
// The whole reading happens in the constructor, kind by kind in a fixed
// order whatever the document order: "scenes", "pics", "models", "objects",
// "zoomwindows", "triggers", "clickzones", "hints", "shines", "tasks". Red
// objects draw their gray objects at random from those read before them
// (keeping groups and part sets together, falling back on the "_alt"
// twins), or, while a saved game loads, take the ones its clue card lists.
//
// A short-lived object: the chapter makes one per scene and destroys it
// after registering the scene. What it builds belongs to the scene, the
// chapter (complex green objects) and the chapter's global-state store
// (triggers); unclaimed twins die with the loader. Main thread only.

#include <functional>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"

class TClickZone;
class TGrayObject;
class TObject;
class TGreenObject;
class TPhasedScript;
class TRedObject;
class TScene;
class TSceneHost;
class TScriptedObject;
class TScriptedObjectState;
class TTrigger;
class TZoom;
class TiXmlElement;
namespace LS50 {
class TSprite;
}

class TSceneLoader {
 public:
  // savedGame: the "Gamewindow" root of a saved game being loaded, else null.
  TSceneLoader(const TiXmlElement* sceneElement, TScene* scene, TSceneHost* chapter, const TiXmlElement* savedGame);
  // Deletes the twins no red object took.
  ~TSceneLoader();
  TSceneLoader(const TSceneLoader&) = delete;
  TSceneLoader& operator=(const TSceneLoader&) = delete;

  // A label's text from the string table; "#_" + label when it has none,
  // empty for an empty label.
  LS50::str Localise(const LS50::str& label) const;

  // The draws' random numbers; none set: the platform's generator. Tests
  // install a seeded one.
  static void SetRandomSource(std::function<unsigned()> source);

  // Readers, in the order the constructor calls them.
  void ReadNeighbours(const TiXmlElement* scenes);
  void ReadPics(const TiXmlElement* pics);
  void ReadZoomPics(TZoom* zoom, const TiXmlElement* pics);
  void ReadModels(const TiXmlElement* models);
  void ReadObjects(const TiXmlElement* objects);
  void ReadGrayObjects(const TiXmlElement* grayObjects);
  void ReadGrayAlternates(const TiXmlElement* grayObjects);
  void ReadGreenObjects(const TiXmlElement* greenObjects);
  void ReadGreenComplex(const TiXmlElement* complex);
  void ReadScriptedObjects(const TiXmlElement* scriptedObjects);
  void ReadStates(TScriptedObject* object, const TiXmlElement* states);
  void ReadHandler(TScriptedObjectState* state, int event, const TiXmlElement* handler);
  void ReadRedObjects(const TiXmlElement* redObjects);
  void ReadZoomWindows(const TiXmlElement* zoomWindows, const LS50::str& sceneName);
  void ReadZoomClickZones(TZoom* zoom, const TiXmlElement* clickZones, const LS50::str& sceneName);
  void ReadClickZones(const TiXmlElement* clickZones, const LS50::str& sceneName);
  void ReadTriggers(const TiXmlElement* triggers, const LS50::str& sceneName);
  void ReadConditions(TTrigger* trigger, const TiXmlElement* conditions);
  void ReadTriggerScripts(TTrigger* trigger, const TiXmlElement* element);
  void ReadEntryTrigger(const TiXmlElement* tasks, const LS50::str& sceneName);
  void ReadHints(const TiXmlElement* hints);
  void ReadShines(const TiXmlElement* shines);

  // Gray-object draws.
  TGrayObject* PickGray(int listType, bool groupsAllowed, const LS50::str& wanted);
  TGrayObject* PickAlternate(TRedObject* red, int listType, bool groupsAllowed);
  void GiveGray(TRedObject* red, TGrayObject* gray, bool fromAlternates);
  std::vector<TGrayObject*> GroupMembers(const LS50::str& group) const;
  std::vector<TGrayObject*> PartMembers(const LS50::str& partSet) const;

  const std::vector<TGrayObject*>& GetMainGrayList() const { return mMainGray; }
  const std::vector<TGrayObject*>& GetAlternateList() const { return mAlternates; }

 private:
  // What a zone is made of: its sprite or rectangle and its picture key.
  struct TZoneSpec {
    boost::shared_ptr<LS50::TSprite> sprite;
    LS50::TRect rect{0, 0, 0, 0};
    LS50::str picKey;
  };
  // A scene zone's shape; false (with a log line) when an "alpha" zone
  // that needs its picture has none.
  bool SceneZoneSpec(const TiXmlElement* element, bool needPicture, TZoneSpec* spec) const;
  TClickZone* NewZone(const TiXmlElement* element, bool active, const LS50::str& name, const TZoneSpec& spec, bool ho,
                      bool out, const LS50::str& sceneName) const;
  // The scene object of that name, else the zoom window.
  TObject* FindTarget(const LS50::str& name) const;
  // Both the main list and the twins: the qualifying rule of a list type.
  bool Qualifies(const TGrayObject* gray, int listType, bool groupsAllowed) const;
  // Every phased script of element and of its "phased_script" children.
  std::vector<TPhasedScript*> ReadScripts(const TiXmlElement* element) const;
  // The gray names the saved clue card of a red object lists.
  std::vector<LS50::str> RestoreList(const LS50::str& redName) const;
  // Reads one "red_object"; false when it was dropped for want of gray
  // objects.
  bool ReadRedObject(const TiXmlElement* element);
  TGreenObject* ReadGreenObject(const TiXmlElement* element);
  TGrayObject* NewGray(const TiXmlElement* element, const LS50::str& name) const;
  // One object to the red object, off its list, remembered for GiveBack.
  void GiveOne(TRedObject* red, TGrayObject* gray, bool fromAlternates);
  // Undoes the gives of the red object being read.
  void GiveBack();
  unsigned Random() const;

  std::vector<TGrayObject*> mMainGray;
  std::vector<TGrayObject*> mAlternates;
  const TiXmlElement* mSceneElement;
  TScene* mScene;
  TSceneHost* mChapter;
  const TiXmlElement* mSavedGame;
  LS50::str mPrefix = "#_";
  bool bGroupCounted = false;
  int mAllowedGroups = 1;  // of the red object being read
  std::vector<std::pair<TGrayObject*, bool>> mGiven;  // and from which list
};
