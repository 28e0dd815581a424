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
#include <vector>

#include "core/base/str.h"
#include "core/base/vec.h"

class TGrayObject;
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

  // Gray-object draws.
  TGrayObject* PickGray(int listType, bool groupsAllowed, const LS50::str& wanted);
  TGrayObject* PickAlternate(TRedObject* red, int listType, bool groupsAllowed);
  void GiveGray(TRedObject* red, TGrayObject* gray, bool fromAlternates);
  std::vector<TGrayObject*> GroupMembers(const LS50::str& group) const;
  std::vector<TGrayObject*> PartMembers(const LS50::str& partSet) const;

  const std::vector<TGrayObject*>& GetMainGrayList() const { return mMainGray; }
  const std::vector<TGrayObject*>& GetAlternateList() const { return mAlternates; }

 private:
  // Both the main list and the twins: the qualifying rule of a list type.
  bool Qualifies(const TGrayObject* gray, int listType, bool groupsAllowed) const;
  // Every phased script of element and of its "phased_script" children.
  std::vector<TPhasedScript*> ReadScripts(const TiXmlElement* element) const;
  // The gray names the saved clue card of a red object lists.
  std::vector<LS50::str> RestoreList(const LS50::str& redName) const;
  // Reads one "red_object"; false ends the "red_objects" element.
  bool ReadRedObject(const TiXmlElement* element);
  TGreenObject* ReadGreenObject(const TiXmlElement* element);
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
};
