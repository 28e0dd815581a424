#pragma once
// A scene object whose behaviour is all scripts: named states, one current,
// each with phased-script lists for five events (0 enter, 1 click, 2 use an
// item, 3 mouse enters, 4 mouse leaves). The object only posts its scripts
// ("GenericScript"); the scripts manager runs them. Owned by the scene (or
// the main menu); main thread only.

#include <functional>
#include <vector>

#include "scene/scene_object.h"

class TiXmlElement;
class TPhasedScript;

class TScriptedObjectState {
 public:
  enum { kEventCount = 5 };
  TScriptedObjectState() = default;
  // Deletes every script of the five lists.
  ~TScriptedObjectState();
  TScriptedObjectState(const TScriptedObjectState&) = delete;
  TScriptedObjectState& operator=(const TScriptedObjectState&) = delete;

  // Gives the script its address and takes it; null or a bad event does nothing.
  void AddScript(int event, TPhasedScript* script);
  // Posts every script of the event; true.
  bool RunEvent(int event);
  TPhasedScript* GetScript(int event, int index) const;
  const LS50::str& GetName() const { return mName; }
  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);
  size_t GetScriptCount(int event) const;

 private:
  std::vector<TPhasedScript*> mScripts[kEventCount];
  int mAdded[kEventCount] = {};

 public:
  LS50::str mName;
  LS50::str mUseObject;
  LS50::str mOwner;
};

class TScriptedObject : public TObject {
 public:
  // The event of a handler element's tag; below 0 for a tag the reader skips.
  typedef int (*THandlerEvent)(const LS50::str& tag);
  // Adds the scripts of one handler element to the state under the event.
  typedef std::function<void(TScriptedObjectState*, int, const TiXmlElement*)> THandlerReader;

  explicit TScriptedObject(const LS50::str& name);
  ~TScriptedObject() override;

  // A "scripted_object" element with its "states": named states, the first
  // one, and the handlers the description's reader knows.
  static TScriptedObject* Read(const TiXmlElement* element, THandlerEvent eventOf, const THandlerReader& readHandler);
  // One "states" element: its first state and its named states.
  static void ReadStates(TScriptedObject* object, const TiXmlElement* states, THandlerEvent eventOf,
                         const THandlerReader& readHandler);

  void Start() override;
  bool OnMouseClick() override;
  bool OnMouseEnter() override;
  bool OnMouseLeave() override;
  bool OnUseObject(const LS50::str& item) override;
  bool OnMouseMove() override { return false; }
  void Update(float seconds) override;

  void AddState(TScriptedObjectState* state);
  void SetFirstState(const LS50::str& name);
  TScriptedObjectState* FindState(const LS50::str& name) const;
  TScriptedObjectState* GetCurrentState() const;
  bool EnterState();
  // enterNow posts the new state's entry scripts; without, they are never posted.
  void SetState(const LS50::str& name, bool enterNow);
  const LS50::str& GetCurrentStateName() const { return mCurrentState; }
  bool IsEntered() const { return bEntered; }

  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

 private:
  bool PostEvent(int event);

  std::vector<TScriptedObjectState*> mStates;
  LS50::str mCurrentState;
  bool bEntered = false;
};
