#pragma once
// One line, picture or part group of a card view: the objects it stands for
// (entries), which are picked, whether it is done, where it stands and what
// it hands out. The view checks whether the card is complete once a pick's
// animation is over: a blue line's stroke (a second), a green picture's
// fade (half a second), a red part's fade (from its first update on), a
// yellow sign's glide; an instant pick checks at once.

#include <vector>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "gui/amulet_flight.h"
#include "scene/card_def.h"
#include "gui/sign_swing.h"
#include "gui/strike_line.h"

class TCardView;
class TiXmlElement;

class TCardViewElement {
 public:
  TCardViewElement(const LS50::str& type, const LS50::str& name, TCardView* owner);

  void AddEntry(const cdb_Element& definition);
  // Blue lines: renders the line's text (the group with its count, or the
  // name) and whether it is grey; again after a pick, at the stroke's end,
  // on load.
  void Build();
  const LS50::str& GetLine() const { return mLine; }
  bool IsLineGrey() const { return bLineGrey; }
  const TStrikeLine& GetStrike() const { return mStrike; }
  void Update(float seconds);
  bool HideClueImage(const LS50::str& object, bool instant);
  bool HasObject(const LS50::str& object) const;
  bool IsDone() const { return bDone; }
  // The green entries' names, once; empty after an instant pick.
  std::vector<LS50::str> GetItems();
  // Out of sight at once.
  void Hide();
  // Fades in over half a second (an element coming in from the reserve).
  void Show();
  // Red elements: fade out, then tell the view the swap may go on.
  void Leave() { mLeave = kLeaveTime; }
  bool IsShown() const { return bShown; }
  // 0..1 while it fades in after Show.
  float GetAppear() const { return mAppear; }
  // Yellow elements: the part comes out of the amulet (its card opened).
  void StartAmulet();
  // Where it is drawn now, relative to the card view: its place, or on a
  // yellow card where its flight has taken it.
  LS50::TVec2 GetDrawPosition() const;
  // Yellow elements: the alpha of the light behind the sign.
  float GetSignGlow() const { return IsYellow() ? mAmulet.GetGlow() : 0.0f; }
  // Yellow elements: how far the sign leans now (x shift per unit of y).
  float GetSignSkew() const { return IsYellow() ? mSwing.GetSkew() : 0.0f; }
  void Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  const LS50::str& GetName() const { return mName; }
  const LS50::str& GetType() const { return mType; }
  LS50::TVec2 mPosition{0, 0};

  struct TEntry {
    cdb_Element definition;
    bool picked = false;
    // Red parts: each fades out on its own once picked.
    float alpha = 1;
    bool fading = false;
  };
  const std::vector<TEntry>& GetEntries() const { return mEntries; }
  // 1 while shown; falls to 0 over the fade after the last pick and over
  // a red element's leave.
  float GetAlpha() const;

 private:
  LS50::str mType;
  LS50::str mName;
  TCardView* mOwner;
  std::vector<TEntry> mEntries;
  bool bDone = false;
  bool bShown = true;
  bool bPickedInstantly = false;
  bool bGreeniesPicked = false;
  bool bCheckDue = false;  // the completion check runs on the next update
  static constexpr float kLeaveTime = 0.5f;
  float mFade = 0;   // green: seconds left of the fade after the last pick
  float mLeave = 0;  // seconds left of the leave before a swap
  float mAppear = 1;
  bool bAppearing = false;
  bool IsYellow() const { return mType == "yellow"; }
  bool IsBlue() const { return mType == "blue"; }
  bool IsRed() const { return mType == "red"; }
  bool IsGreen() const { return mType == "green"; }
  // Red: the part fades; true while the element's last part still fades.
  bool FadeParts(float seconds);
  TStrikeLine mStrike;
  LS50::str mLine;
  bool bLineGrey = false;
  void TakeHome();
  TAmuletFlight mAmulet;
  TSignSwing mSwing;
  bool bHomeTaken = false;
};
