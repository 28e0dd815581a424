#pragma once
// What the game manager asks of a level window (the gameplay window, the
// loading screen, the comic engine, the comic player and the Flash comic):
// it is configured, built with CInit and started with Start; the rest is
// optional. Implementers derive from LS50::TWindow first and from this
// second. Main thread only.

#include <list>
#include <vector>

#include "core/base/str.h"

class ResGroup;
struct tElement;

class TGameElementInterface {
 public:
  virtual ~TGameElementInterface() = default;
  // A resource group to load before the element starts.
  virtual void AddResGroup(ResGroup*) {}
  virtual void SetLevelName(const LS50::str&) {}
  // The element's record and the whole element list of the map.
  virtual void SendChapterData(tElement*, std::list<tElement*>) {}
  // The element's file name from the map.
  virtual void SendString(LS50::str) {}
  virtual void CInit() = 0;
  virtual void Start() = 0;
  // No pause operation here: the game manager pauses a gameplay window and
  // a comic through their own classes.
  virtual void New() {}
  virtual void QuitToMainMenu() {}

  bool IsBonus() const { return bBonus; }
  void SetBonus(bool bonus) { bBonus = bonus; }

  // Written by the game manager right after it made the window; the next
  // element is taken from the same map.
  bool bBonus = false;
};

// The story's side of its levels: what a level window, and a movie played
// between levels, tell the game manager. The manager lives at the top of the
// game and registers itself here while it exists.
class TLevelSequence {
 public:
  // The game manager while it exists, else null.
  static TLevelSequence* Current() { return sCurrent; }
  virtual void OnElementFinished() = 0;
  virtual tElement* GetCurrentElement() const = 0;
  virtual bool HasElementWindow() const = 0;
  // A comic played inside a chapter has ended: the chapter's global state of
  // that name becomes "finished".
  virtual void SetFinishedState(const LS50::str& name) = 0;

 protected:
  TLevelSequence() { sCurrent = this; }
  virtual ~TLevelSequence() {
    if (sCurrent == this) sCurrent = nullptr;
  }

 private:
  static inline TLevelSequence* sCurrent = nullptr;
};

// A screen under the levels (the title screen) that gives back its scene's
// pictures when the story closes every window above the root.
class TReleasableScene {
 public:
  virtual ~TReleasableScene() = default;
  virtual bool IsReleased() const = 0;
  virtual void ReleaseScene() = 0;
};
