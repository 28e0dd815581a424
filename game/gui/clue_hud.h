#pragma once
// The clue part of the heads-up display in one piece: the hint system (with
// its recharging corner), the shine system and the clue cards, wired to
// each other (hints and shines ask the cards which objects are still
// listed) and to the scenes. The display owns one, forwards its calls and
// its frame to it and saves it under its "Gui" element.

#include <memory>

#include "core/base/rect.h"
#include "core/base/str.h"

class TClueSystem;
class THintSystem;
class THintWorld;
class TScene;
class TShineSystem;
class TiXmlElement;

class TClueHud {
 public:
  // world: not owned; null uses the running game's. The clue test of the
  // hints and shines goes to this object's clue cards in any case.
  TClueHud(THintWorld* world, int gameMode);
  ~TClueHud();
  TClueHud(const TClueHud&) = delete;
  TClueHud& operator=(const TClueHud&) = delete;

  // A scene was loaded (its levels and deck come from its clue-card
  // objects) or unloaded.
  void AddScene(TScene* scene);
  void RemoveScene(const LS50::str& scene);
  // "SetActiveRoom": hints, shines and the drawn deck follow the room.
  void SetActiveRoom(const LS50::str& scene);
  // "SetActiveClue" and Lua SetActiveClueHint.
  void SetActiveClueHint(const LS50::str& card, bool open);
  // Lua RemoveClueHint.
  void RemoveClueHint(const LS50::str& card, const LS50::str& hint);
  // Lua HintSystemActive: hints, and shines in game mode 0.
  void SetHintSystemActive(bool active);
  bool ClueInList(const LS50::str& card, const LS50::str& object) const;

  void Update(float seconds);
  // The cards first, then the hint corner (not in puzzle mode).
  bool OnMouseDown(const LS50::TPoint& point, bool puzzleMode);

  // Children "HintSystem", "ShineSystem" and "ClueSystem" of the parent.
  void Save(TiXmlElement* parent);
  void Load(const TiXmlElement* parent);

  THintSystem* GetHints() const { return mHints.get(); }
  TShineSystem* GetShines() const { return mShines.get(); }
  TClueSystem* GetClues() const { return mClues.get(); }

 private:
  class TWorld;
  std::unique_ptr<TWorld> mWorld;
  std::unique_ptr<TClueSystem> mClues;
  std::unique_ptr<THintSystem> mHints;
  std::unique_ptr<TShineSystem> mShines;
};
