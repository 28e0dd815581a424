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
class TTextSprite;
}

class TGuiNote {
 public:
  struct SQuest {
    // "short" and "long" are C++ keywords: the texts are shortText and longText.
    LS50::str name, shortText, longText[3];
  };

  TGuiNote();
  ~TGuiNote();

  void LoadQuests(const LS50::str& fileName);
  LS50::str GetQuestShort(const LS50::str& name) const;
  LS50::str GetQuestLong(const LS50::str& name, int index) const;

  void GetNote() { bNoteEnabled = bNoteShown = true; }
  void SetAllowed(bool allowed) { bNoteAllowed = allowed; }
  void Show();
  void Hide();
  void ShowNoteNow();
  void StartNoteTextOut();
  void SetNoteText(const LS50::str& questName, int fontSize);
  // The quest's long text index 0..2.
  void SetQuestNum(int index) { mQuestNum = index; }
  int GetQuestNum() const { return mQuestNum; }
  const LS50::str& GetQuestName() const { return mNoteName; }
  // The quest's short text the card writes out.
  const LS50::str& GetQuestText() const { return mNoteFullText; }

  void Update(float dt);
  // A click on the card posts the long text; never ends the handling. The
  // display asks it only outside puzzle mode.
  void OnMouseDown(const LS50::TPoint& p);
  // The tooltip over the card, outside puzzle mode.
  void OnMouseMove(const LS50::TPoint& p, bool puzzleMode);
  // The card (with its text) when shown, enabled and allowed; then the
  // flying card and its arrival while their flags are set.
  void Draw(bool puzzleMode);
  // The display's slide moves the card with it.
  void SetOffset(const LS50::TVec2& offset);

  // The note-text task moves and plays these and sets the flags that draw
  // them: the card flying in and its arrival at the display's edge.
  const LS50::TAnimatedSpritePtr& GetFlySprite() const { return mFly; }
  const LS50::TAnimatedSpritePtr& GetArrivalSprite() const { return mArrival; }
  void SetFlyShown(bool shown) { bNoteFlyShown = shown; }
  void SetArrivalShown(bool shown) { bNoteAppearShown = shown; }
  bool IsFlyShown() const { return bNoteFlyShown; }
  bool IsArrivalShown() const { return bNoteAppearShown; }

  void Save(TiXmlElement* element);
  void Load(const TiXmlElement* element);

  bool IsEnabled() const { return bNoteEnabled; }
  bool IsShown() const { return bNoteShown; }
  bool IsTyping() const { return bNoteTypingIn || bNoteTypingOut; }
  const LS50::str& GetText() const { return mNoteText; }
  const LS50::TVec2& GetPosition() const { return mNotePos; }
  float GetAngle() const { return mNoteAngle; }
  const LS50::TSpritePtr& GetCard() const { return mCard; }
  // Where the card stands while it is shown (its picture about its middle).
  bool GetShownRect(LS50::TRect* rect) const;

 private:
  bool Hits(const LS50::TPoint& p) const;
  void Slide(float dt);
  void TypeIn(float dt);
  void EraseStep();
  void PostLetter(unsigned n, float x, float y) const;
  // The card turned by its angle at its place plus the slide offset.
  void PlaceCard();

  LS50::TSpritePtr mCard;
  LS50::TVec2 mNotePos{95, 319};
  // The quest's text is a child of the card, so that it turns with it.
  boost::shared_ptr<LS50::TTextSprite> mTextSprite;
  LS50::TAnimatedSpritePtr mFly, mArrival;
  bool bNoteShown = false, bNoteEnabled = false, bNoteAllowed = false;
  bool bNoteAppear = false, bNoteDisappear = false, bNoteOut = false;
  float mNoteSlideTime = 0, mNoteAngle = 0, mNoteSlideRate = 1.5f;
  LS50::str mNoteText, mNoteFullText, mNoteOutText;
  unsigned mNoteCharCount = 0;
  float mNoteTypeTime = 0;
  bool bNoteTypingIn = false, bNoteTypingOut = false;
  LS50::str mNoteName;
  bool bNoteFlyShown = false, bNoteAppearShown = false;
  int mQuestNum = 0;
  std::vector<SQuest> mQuests;
  // The display's slide offset.
  LS50::TVec2 mOffset;
};
