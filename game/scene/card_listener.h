#pragma once
// The process-wide record that ties clue cards to hidden-object scenes:
// which parent scene each hidden-object zone belongs to, which cards (and
// the items they stand for) each hidden-object scene holds, which of them
// the scripts made active and current, and which card was collected last.
// The chapter reads it every frame to lead the player back once a scene's
// card is collected; it also counts objects in flight, so that scenes are
// neither entered nor left while something flies. Main thread only.

#include <memory>
#include <vector>

#include "core/base/str.h"

class TiXmlElement;

class TCardListener {
 public:
  static TCardListener* Instance();
  static void Destroy();

  void ObjectFly(bool flying);
  bool IsOpen() const { return bOpen; }
  bool IsKill() const { return bKill; }
  void AddHoZone(const LS50::str& scene, const LS50::str& item);
  LS50::str GetSceneForItem(const LS50::str& item) const;
  void AddCardScene(const LS50::str& hoscene, const LS50::str& card, const LS50::str& item);
  bool IsCardRegistered(const LS50::str& card) const;
  bool HasItem(const LS50::str& hoscene, const LS50::str& item) const;
  void SetItemActive(const LS50::str& hoscene, const LS50::str& item);
  // The index counts every card scene of the active records of that name;
  // true when the one at the index is current.
  bool GetCurrentItem(const LS50::str& hoscene, LS50::str* item, int index) const;
  int CountCurrent(const LS50::str& hoscene) const;
  LS50::str GetCardForItem(const LS50::str& item) const;
  void OnCardCollected(const LS50::str& hoscene, const LS50::str& card);
  // Removes the collected card; true unless that scene still has a current
  // card.
  bool ProcessKill(const LS50::str& scene);
  void Clear();
  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  const LS50::str& GetKillScene() const { return mKillScene; }
  int GetFlyingCount() const { return mFlying; }

 private:
  struct TCardScene {
    LS50::str name, item;
    bool active = false, current = false;
  };
  struct THoScene {
    LS50::str name;
    bool active = false;
    std::vector<TCardScene> cards;
    TCardScene* FindByName(const LS50::str& card);
    TCardScene* FindByItem(const LS50::str& item);
    // Appended inactive and not current.
    void AddCardScene(const LS50::str& card, const LS50::str& item) { cards.push_back({card, item}); }
    void RemoveCardScene(const LS50::str& card);
  };
  struct TScenes {
    LS50::str scene, item;
  };

  std::vector<std::unique_ptr<THoScene>> mHoScenes;
  std::vector<TScenes> mScenes;
  int mFlying = 0;
  bool bOpen = true;
  bool bKill = false;
  LS50::str mKillScene, mKillCard, mKillItem;
};
