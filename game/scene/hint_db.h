#pragma once
// The hints of the loaded scenes: per scene a level, in it one record per
// clue card and the free custom hints. Answers which hint to give next in
// the scene or in one zoom view; keeps the flags scripts change and saves
// them under the hint system's element. Main thread only.

#include <vector>

#include "core/base/str.h"

class THintDB;
class THintItem;
class THintLevels;

// Decides whether a card's hint may show now: the display's hint system,
// which lives above the scenes, implements it.
class THintPermission {
 public:
  virtual ~THintPermission() = default;
  virtual bool IsHintAllowed(const LS50::str& card, const LS50::str& hint) = 0;
};
class TiXmlElement;

class THintCards {
 public:
  THintCards(const LS50::str& name, bool active);
  ~THintCards();
  THintCards(const THintCards&) = delete;
  THintCards& operator=(const THintCards&) = delete;

  void AddHint(THintItem* hint);
  void SetOwnHint(THintItem* hint);
  THintItem* GetOwnHint() const { return mOwnHint; }
  THintItem* ChooseHint();
  THintItem* ChooseHintForZoom(const LS50::str& zoom);
  // Asks the clue system whether this card still shows the hint's object.
  bool IsHintAllowed(const THintItem* hint) const;
  bool DisableHint(const LS50::str& hintName);
  bool SetHintActive(const LS50::str& name, bool active);
  void Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  LS50::str mName;
  std::vector<THintItem*> mHints;
  bool mActive;
  bool bOpen = false;

 private:
  THintItem* mOwnHint = nullptr;

 public:
  THintLevels* mOwner = nullptr;
  LS50::str mLastHintName;

 private:
  // zoom null: anywhere.
  THintItem* Choose(const LS50::str* zoom);
};

class THintLevels {
 public:
  explicit THintLevels(const LS50::str& name);
  ~THintLevels();
  THintLevels(const THintLevels&) = delete;
  THintLevels& operator=(const THintLevels&) = delete;

  void AddCard(THintCards* card);
  void AddCustomHint(THintItem* hint);
  THintItem* GetHint();
  THintItem* GetHintForZoom(const LS50::str& zoom);
  bool SetCurrentCard(const LS50::str& name, bool open);
  bool DisableCardHint(const LS50::str& card, const LS50::str& hint);
  bool SetHintActive(const LS50::str& name, bool active);
  bool IsHintAllowed(const LS50::str& card, const LS50::str& hint) const;
  void Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);
  THintCards* FindCard(const LS50::str& name) const;

  LS50::str mName;
  std::vector<THintCards*> mCards;
  std::vector<THintItem*> mCustomHints;
  THintCards* mCurrentCard = nullptr;
  THintDB* mOwner = nullptr;

 private:
  THintItem* Get(const LS50::str* zoom);
};

class THintDB {
 public:
  THintDB() = default;
  ~THintDB();
  THintDB(const THintDB&) = delete;
  THintDB& operator=(const THintDB&) = delete;

  void AddLevel(THintLevels* level);
  // The current level dies with it: no hint until the next SetCurrentLevel.
  void RemoveLevel(const LS50::str& name);
  void SetCurrentLevel(const LS50::str& name);
  THintLevels* GetCurrentLevel() const { return mCurrentLevel; }
  THintItem* GetHint();
  THintItem* GetHintForZoom(const LS50::str& zoom);
  void SetCurrentCard(const LS50::str& name, bool open);
  void DisableCardHint(const LS50::str& card, const LS50::str& hint);
  void SetHintActive(const LS50::str& name, bool active);
  bool IsHintAllowed(const LS50::str& card, const LS50::str& hint) const;
  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  std::vector<THintLevels*> mLevels;

 private:
  THintLevels* mCurrentLevel = nullptr;

 public:
  THintPermission* mOwner = nullptr;
};
