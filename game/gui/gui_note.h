#pragma once
// The display's note card with the player's current quest: it slides in and
// out at the left edge, types its short text letter by letter and erases it
// when the quest changes; a click shows the quest's long text. The quests
// come from "quests.xml". Owned and drawn by the heads-up display. Main
// thread only.

#include <memory>
#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"

class TiXmlElement;
namespace LS50 {
class TTextGraphic;
}

class TGuiNote {
 public:
  struct SQuest {
    LS50::str name, shortText, longText[3];
  };

  TGuiNote();
  ~TGuiNote();

  void LoadQuests(const LS50::str& fileName);
  LS50::str GetQuestShort(const LS50::str& name) const;
  LS50::str GetQuestLong(const LS50::str& name, int index) const;

  void GetNote() { bEnabled = bShown = true; }
  void SetAllowed(bool allowed) { bAllowed = allowed; }
  void Show();
  void Hide();
  void ShowNow();
  void StartTextOut();
  void SetText(const LS50::str& questName, int fontSize);
  // The quest's long text index 0..2.
  void SetQuestNum(int index) { mQuestNum = index; }
  int GetQuestNum() const { return mQuestNum; }
  const LS50::str& GetQuestName() const { return mName; }

  void Update(float dt);
  // A click on the card posts the long text; never ends the handling.
  void OnMouseDown(const LS50::TPoint& p);
  void OnMouseMove(const LS50::TPoint& p);
  // The card (with its text) when shown, enabled and allowed; then the
  // flying card and its arrival while their flags are set.
  void Draw(const LS50::TVec2& offset);

  // The note-text task moves and plays these and sets the flags that draw
  // them: the card flying in and its arrival at the display's edge.
  const LS50::TAnimatedSpritePtr& GetFlySprite() const { return mFly; }
  const LS50::TAnimatedSpritePtr& GetArrivalSprite() const { return mArrival; }
  void SetFlyShown(bool shown) { bFlyShown = shown; }
  void SetArrivalShown(bool shown) { bArrivalShown = shown; }
  bool IsFlyShown() const { return bFlyShown; }
  bool IsArrivalShown() const { return bArrivalShown; }

  void Save(TiXmlElement* element);
  void Load(const TiXmlElement* element);

  bool IsEnabled() const { return bEnabled; }
  bool IsShown() const { return bShown; }
  bool IsTyping() const { return bTypingIn || bTypingOut; }
  const LS50::str& GetText() const { return mText; }
  const LS50::TVec2& GetPosition() const { return mPos; }
  // Where the card stands while it is shown (its picture about its middle).
  bool GetShownRect(LS50::TRect* rect) const;

 private:
  bool Hits(const LS50::TPoint& p) const;
  void Slide(float dt);
  void TypeIn(float dt);
  void EraseStep();
  void PostLetter(unsigned n, float x, float y) const;
  void DrawCard(const LS50::TVec2& offset);

  std::vector<SQuest> mQuests;
  LS50::TSpritePtr mCard;
  LS50::TAnimatedSpritePtr mFly, mArrival;
  bool bFlyShown = false, bArrivalShown = false;
  std::unique_ptr<LS50::TTextGraphic> mGraphic;
  LS50::TVec2 mPos{95, 319};
  bool bShown = false, bEnabled = false, bAllowed = false;
  bool bAppear = false, bDisappear = false, bOut = false;
  float mSlideTime = 0, mAngle = 0, mSlideRate = 1.5f;
  LS50::str mText, mFullText, mOutText, mName;
  unsigned mCharCount = 0;
  float mTypeTime = 0;
  bool bTypingIn = false, bTypingOut = false;
  int mQuestNum = 0;
};
