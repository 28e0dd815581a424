#pragma once
// The shines of the loaded scenes, grouped like the hints: per scene a
// level with one record per clue card and the custom shines. Chooses the
// next shine in the scene or in one zoom view; custom shines come first, in
// order, after a level is entered. Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/str.h"

class TShineDB;
class TShineItem;
class TShineLevels;

// Decides whether a card's shine may show now: the display's shine system
// implements it; the database's owner is typed by this because scene code
// may not include the display's headers (the game's folder layering).
class TShinePermission {
 public:
  virtual ~TShinePermission() = default;
  virtual bool IsShineAllowed(const LS50::str& card, const LS50::str& shine) = 0;
};
class TiXmlElement;

class TShineCards {
 public:
  TShineCards(const LS50::str& name, bool active);
  ~TShineCards();
  TShineCards(const TShineCards&) = delete;
  TShineCards& operator=(const TShineCards&) = delete;

  void AddShine(TShineItem* shine) { mShines.push_back(shine); }
  void SetOwnShine(TShineItem* shine);
  TShineItem* GetOwnShine() const { return mOwnShine; }
  TShineItem* ChooseShineForZoom(const LS50::str& zoom);
  bool IsShineAllowed(const TShineItem* shine) const;
  bool DisableShine(const LS50::str& name);
  bool SetShineActive(const LS50::str& name, bool active);
  void Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  LS50::str mName;
  std::vector<TShineItem*> mShines;
  bool mActive;
  bool bOpen = false;

 private:
  TShineItem* mOwnShine = nullptr;

 public:
  TShineLevels* mOwner = nullptr;
  LS50::str mLastShineName;
};

class TShineLevels {
 public:
  explicit TShineLevels(const LS50::str& name);
  ~TShineLevels();
  TShineLevels(const TShineLevels&) = delete;
  TShineLevels& operator=(const TShineLevels&) = delete;

  void AddCard(TShineCards* card);
  void AddCustomShine(TShineItem* shine) { mCustomShines.push_back(shine); }
  TShineItem* ChooseShine();
  TShineItem* ChooseShineForZoom(const LS50::str& zoom);
  // Back to the first custom shine; the next choice is not random.
  void Enter();
  TShineItem* NextCustomShine();
  bool SetCurrentCard(const LS50::str& name, bool open);
  bool DisableCardShine(const LS50::str& card, const LS50::str& shine);
  bool SetShineActive(const LS50::str& name, bool active);
  bool IsShineAllowed(const LS50::str& card, const LS50::str& shine) const;
  void Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);
  TShineCards* FindCard(const LS50::str& name) const;

  LS50::str mName;
  LS50::str mLastShineName;
  std::vector<TShineCards*> mCards;
  std::vector<TShineItem*> mCustomShines;

 private:
  // The list's end until the level is entered.
  size_t mCustomCursor = SIZE_MAX;

 public:
  TShineCards* mCurrentCard = nullptr;
  TShineDB* mOwner = nullptr;

 private:
  bool bChosenBefore = false;
};

class TShineDB {
 public:
  TShineDB() = default;
  ~TShineDB();
  TShineDB(const TShineDB&) = delete;
  TShineDB& operator=(const TShineDB&) = delete;

  void AddLevel(TShineLevels* level);
  // The current level dies with it: no shine until the next SetCurrentLevel.
  void RemoveLevel(const LS50::str& name);
  void SetCurrentLevel(const LS50::str& name);
  TShineLevels* GetCurrentLevel() const { return mCurrentLevel; }
  TShineItem* ChooseShine();
  TShineItem* ChooseShineForZoom(const LS50::str& zoom);
  TShineItem* NextCustomShine();
  void SetCurrentCard(const LS50::str& name, bool open);
  void DisableCardShine(const LS50::str& card, const LS50::str& shine);
  void SetShineActive(const LS50::str& name, bool active);
  bool IsShineAllowed(const LS50::str& card, const LS50::str& shine) const;
  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  std::vector<TShineLevels*> mLevels;

 private:
  TShineLevels* mCurrentLevel = nullptr;

 public:
  TShinePermission* mOwner = nullptr;
};
