#pragma once
// One line, picture or part group of a card view: the objects it stands for
// (entries), which are picked, whether it is done, where it stands and what
// it hands out. There is one class per card colour: a blue line of names
// struck through when found, a green silhouette that fades, red parts that
// fade one by one, a yellow sign that glides back into the amulet. The view
// checks whether the card is complete once a pick's animation is over: a
// blue line's stroke (a second), a green picture's fade (half a second), a
// red part's fade (from its first update on), a yellow sign's glide; an
// instant pick checks at once.

#include <memory>
#include <vector>

#include "base/texture_refresh_task.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "gui/amulet_flight.h"
#include "scene/card_def.h"
#include "gui/sign_swing.h"
#include "gui/strike_line.h"
#include "render/sprite.h"

class TCardView;
class TRefreshRegistration;
class TiXmlElement;

class TCardViewElement {
 public:
  TCardViewElement();
  virtual ~TCardViewElement();
  TCardViewElement(const TCardViewElement&) = delete;
  TCardViewElement& operator=(const TCardViewElement&) = delete;

  // The root of the element's pictures; the card view places it on the card.
  virtual const LS50::TSpritePtr& GetSprite() const { return mRoot; }
  virtual int GetTag() const { return mTag; }
  virtual void SetName(const LS50::str& name) { mName = name; }
  virtual LS50::str GetName() const { return mName; }
  virtual void Build() {}
  virtual void Update(float seconds);
  virtual bool HideClueImage(const LS50::str& object, bool instant);
  virtual bool IsDone() const { return bDone; }
  virtual void SetOwner(TCardView* owner) { mOwner = owner; }
  // The green entries' names, once; empty after an instant pick.
  virtual std::vector<LS50::str> GetItems();
  // Out of sight at once.
  virtual void Hide();
  // Red elements: fade out, then tell the view the swap may go on.
  virtual void Leave() {}
  // Fades in over half a second (an element coming in from the reserve).
  virtual void Show();
  virtual bool HasObject(const LS50::str& object) const;
  virtual void SetType(const LS50::str& type) { mType = type; }
  virtual LS50::str GetType() const { return mType; }
  virtual bool WasPickedInstantly() const { return bPickedInstantly; }
  virtual TiXmlElement* Save(TiXmlElement* parent) const;
  virtual void Load(const TiXmlElement* element);

  bool IsShown() const { return bShown; }
  // 0..1 while it fades in after Show.
  float GetAppear() const { return mAppear; }
  // 1 while shown; falls to 0 over the fade after the last pick and over
  // a red element's leave.
  virtual float GetAlpha() const { return bShown ? mAppear : 0.0f; }
  // Where it is drawn now, relative to the card view: its place, or on a
  // yellow card where its flight has taken it.
  virtual LS50::TVec2 GetDrawPosition() const { return mPosition; }
  // Yellow elements: the alpha of the light behind the sign, and how far
  // the sign leans now (x shift per unit of y).
  virtual float GetSignGlow() const { return 0.0f; }
  virtual float GetSignSkew() const { return 0.0f; }
  // The sprites show the element's state: where it stands, how far it has
  // faded, what is struck or found.
  virtual void UpdateSprites();
  LS50::TVec2 mPosition{0, 0};

  const std::vector<cdb_Element>& GetEntries() const { return mEntries; }

 protected:
  // Marks the object's entries picked; false when none was left to pick.
  bool Pick(const LS50::str& object);
  bool AllPicked() const;
  // The appear fade; then the view's completion check when due.
  void StepAppear(float seconds);
  void FinishUpdate(bool checkDue);
  // The last entry is picked: done; an instant pick asks the view at once.
  void MarkDone(bool instant);
  // Whether a completion check was asked for since the last update.
  bool TakeCheckDue();
  TiXmlElement* SaveCommon(TiXmlElement* parent) const;
  void SaveEntries(TiXmlElement* element) const;
  void LoadCommon(const TiXmlElement* element);

  LS50::TSpritePtr mRoot;
  LS50::str mName;
  int mTag = 0;
  LS50::str mType;
  TCardView* mOwner = nullptr;
  bool bSwapPending = false;
  bool bPickedInstantly = false;
  std::vector<cdb_Element> mEntries;
  bool bDone = false;
  bool bShown = true;
  bool bGreeniesPicked = false;
  bool bCheckDue = false;  // the completion check runs on the next update
  float mAppear = 1;
  bool bAppearing = false;
};

// A line of names (or a group's label with the count still to find); the
// last pick strikes it through and it turns grey.
class TCardBlueElement : public TCardViewElement, public TTextureRefreshListenerInterface {
 public:
  TCardBlueElement();
  ~TCardBlueElement() override;
  void AddEntry(const cdb_Element& definition);
  void Build() override;
  void RefreshTextures() override { Build(); }
  void UpdateSprites() override;
  void Update(float seconds) override;
  bool HideClueImage(const LS50::str& object, bool instant) override;
  TiXmlElement* Save(TiXmlElement* parent) const override;
  void Load(const TiXmlElement* element) override;

  const LS50::str& GetLine() const { return mLine; }
  bool IsLineGrey() const { return bLineGrey; }
  const TStrikeLine& GetStrike() const { return mStrike; }

 private:
  TStrikeLine mStrike;
  LS50::str mLine;
  bool bLineGrey = false;
  LS50::TSpritePtr mText, mStroke, mGlow, mShadow;
  std::unique_ptr<TRefreshRegistration> mRefresh;
};

// The silhouette of one thing; it fades out when found.
class TCardGreenElement : public TCardViewElement {
 public:
  TCardGreenElement();
  void SetEntry(const cdb_Element& definition);
  void Build() override;
  void Update(float seconds) override;
  bool HideClueImage(const LS50::str& object, bool instant) override;
  float GetAlpha() const override;
  TiXmlElement* Save(TiXmlElement* parent) const override;
  void Load(const TiXmlElement* element) override;

 private:
  float mFade = 0;  // seconds left of the fade after the last pick
  LS50::TSpritePtr mPicture;
};

// One part of a red element: its picture, which fades out on its own once
// its object is found.
struct tcr_component {
  LS50::str name, kind, partKey, partGroup;
  bool picked = false;
  LS50::TSpritePtr sprite;
  float mAlpha = 1;
  bool vicherk = false;  // the fade runs
  bool dirty = true;
};

// The parts of one thing; each fades out when found.
class TCardRedElement : public TCardViewElement {
 public:
  void AddEntry(const cdb_Element& definition);
  void Update(float seconds) override;
  bool HideClueImage(const LS50::str& object, bool instant) override;
  void Leave() override {
    bLeaving = true;
    bAppearing = false;
    bSwapPending = true;
  }
  void UpdateSprites() override;
  // One per part, in the parts' order (the chooser's thumbnail shows them).
  const std::vector<LS50::TSpritePtr>& GetPartSprites() const { return mPartSprites; }
  // In the entries' order.
  const std::vector<tcr_component>& GetParts() const { return mParts; }
  float GetAlpha() const override;
  TiXmlElement* Save(TiXmlElement* parent) const override;
  void Load(const TiXmlElement* element) override;

 private:
  // True while the element's last part still fades.
  bool FadeParts(float seconds);
  bool bLeaving = false;  // fading out before a swap, from the alpha it has
  std::vector<LS50::TSpritePtr> mPartSprites;
  std::vector<tcr_component> mParts;
};

// A sign of the amulet: it comes out when its card opens, glows, swings
// now and then, and glides back in when found.
class TCardYellowElement : public TCardViewElement {
 public:
  TCardYellowElement();
  void SetEntry(const cdb_Element& definition);
  void Build() override;
  void Update(float seconds) override;
  bool HideClueImage(const LS50::str& object, bool instant) override;
  float GetAlpha() const override;
  LS50::TVec2 GetDrawPosition() const override;
  void UpdateSprites() override;
  float GetSignGlow() const override { return mAmulet.GetGlow(); }
  float GetSignSkew() const override { return mSwing.GetSkew(); }
  TiXmlElement* Save(TiXmlElement* parent) const override;
  void Load(const TiXmlElement* element) override;
  // The sign comes out of the amulet (its card opened).
  void StartAmulet();

 private:
  void TakeHome();
  TAmuletFlight mAmulet;
  TSignSwing mSwing;
  bool bHomeTaken = false;
  LS50::TSpritePtr mSignGlow, mSign;
};
