#pragma once
// What the open face of a clue card lists: its elements in the card's
// colour, as many on the card as fit (the rest in reserve, moving in as
// elements are done), the answers to "is this object on the card, and
// where", and, once every element is done, the card's collection and the
// hand-out of its items to the scripts. Owned by its card.

#include <cstddef>
#include <memory>
#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/sprite.h"

struct cdb_Card;
class TCard;
class TCardViewElement;
class TRedCardChooseSystem;
class TiXmlElement;

// An element standing on the card or waiting in reserve, with its sprite.
struct cv_component {
  LS50::str name;
  LS50::TSpritePtr sprite;
  TCardViewElement* element;
};

class TCardView {
 public:
  explicit TCardView(const cdb_Card& definition);
  ~TCardView();
  TCardView(const TCardView&) = delete;
  TCardView& operator=(const TCardView&) = delete;

  // Where the elements of that colour stand, in order; and how many fit.
  static std::vector<LS50::TVec2> BuildLayouts(int type);

  void Update(float seconds);
  bool ClueInList(const LS50::str& object) const;
  LS50::TVec2 GetElementPosition(const LS50::str& object) const;
  bool HideClueImage(const LS50::str& object);
  // Called by an element whose state may have changed.
  void CheckDone();
  // A click on the open card (relative to it): a chooser cell swaps its
  // element in. Never takes the click.
  bool OnMouseDown(const LS50::TPoint& point);
  // Red cards: the element of that name replaces the one on show once
  // that one has left; ignored while a swap is pending.
  void Choose(const LS50::str& name);
  // Called by the leaving element.
  void FinishSwap();
  TRedCardChooseSystem* GetChooser() const { return mChooser.get(); }
  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  TCardViewElement* FindElement(const LS50::str& name) const;
  // The first element of that name on the card, or in reserve; null when none.
  TCardViewElement* FindVisible(const LS50::str& name) const;
  TCardViewElement* FindInvisible(const LS50::str& name) const;
  // The elements of the entries, in order.
  std::vector<TCardViewElement*> GetVisible() const { return Elements(mVisible); }
  std::vector<TCardViewElement*> GetInvisible() const { return Elements(mInvisible); }
  int GetType() const { return mType; }
  // The parent of the sprites of the elements on the card and of the
  // chooser; the card hangs it on its open face.
  const LS50::TSpritePtr& GetSprite() const { return mRoot; }
  // Every element's sprites show its state.
  void UpdateSprites();

  TCard* mCard = nullptr;
  // Where the view's root stands on the open face.
  LS50::TVec2 mRootPosition{0, -101};

 private:
  void CreateElements(const cdb_Card& definition);
  void Place(TCardViewElement* element, size_t total);
  void ReplaceDone(const LS50::str& name);
  void HandOut(const std::vector<LS50::str>& items);
  void AddVisible(const LS50::str& name, const LS50::TSpritePtr& sprite, TCardViewElement* element);
  // Into the reserve, out of sight.
  void AddInvisible(const LS50::str& name, const LS50::TSpritePtr& sprite, TCardViewElement* element);
  void SwapIn(const LS50::str& name);
  typedef std::vector<std::unique_ptr<cv_component>> TComponents;
  static std::vector<TCardViewElement*> Elements(const TComponents& list);
  // The first entry of that name; end() when none.
  static TComponents::iterator Find(TComponents& list, const LS50::str& name);

  int mType;
  LS50::TSpritePtr mRoot;
  std::vector<std::unique_ptr<TCardViewElement>> mElements;
  TComponents mVisible;
  TComponents mInvisible;
  std::unique_ptr<TRedCardChooseSystem> mChooser;
  bool bSwapPending = false;
  LS50::str mSwapIn, mSwapOut;
};
