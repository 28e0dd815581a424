#pragma once
// What a scene, its loader and the scripts manager need of the running
// chapter, behind one narrow interface that the chapter implements (tests
// implement it too). Main thread only.

#include "core/base/clock.h"
#include "core/base/str.h"

class TGlobalStates;
class TGreenObjectComplex;
class TObject;
class TScene;
class TTrigger;
class TZoom;

class TSceneHost {
 public:
  virtual ~TSceneHost() = default;

  virtual bool HasScene(const LS50::str& name) const = 0;
  // Builds and registers every scene of that name the chapter's description
  // has (none: nothing); always true.
  virtual bool LoadScene(const LS50::str& name, const LS50::str& previousScene) = 0;
  // The object of that name in the current scene, else in any loaded one.
  virtual TObject* FindObject(const LS50::str& name) const = 0;
  virtual TZoom* FindZoom(const LS50::str& name) const = 0;
  // The store that owns the triggers; null when the chapter has none.
  virtual TGlobalStates* GetGlobalStates() = 0;
  // Takes the object into the chapter's list.
  virtual void AddComplexGreen(TGreenObjectComplex* object) = 0;
  // The clock of animated scene pictures (may be empty).
  virtual LS50::TClockPtr GetClock() = 0;
  // Shows the clue card of that red object on the display, if there is one.
  virtual void RevealCard(const LS50::str&) {}

  // Hands the trigger to the store; without one it is deleted, as nothing
  // else would ever free it (a leak).
  void AddTrigger(TTrigger* trigger);
  // The stored value, or the default without a store.
  LS50::str GetGlobalState(const LS50::str& name, const LS50::str& defaultValue);
};
