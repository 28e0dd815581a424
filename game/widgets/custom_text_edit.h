#pragma once
// The game's text entry field, created for every "TextEdit" of a window
// script: it takes ASCII letters and digits only, plays a random typing
// sound for each one and a sound for Enter, can empty its prefilled text on
// the first click or key ("clearinitial"), and shows one named window of its
// modal window while the text is not empty ("enablewindow") and another
// while it is ("disablewindow"). What it refuses is said to the player: a
// text window of its modal window ("notice") shows the string-table text
// "noticecharacters" for a refused character or paste, "noticelength" (with
// the maximum length as %1%) when the text is full, "noticecut" when a paste
// was cut to fit, and is emptied by the next accepted key. Main thread only.

#include "core/assets/asset_map.h"
#include "core/base/random.h"
#include "ui/text_edit.h"

class TCustomTextEdit : public LS50::TTextEdit {
 public:
  TCustomTextEdit();
  ~TCustomTextEdit() override;

  LS50::str GetClassName() const override { return "TCustomTextEdit"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TTextEdit::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  bool OnMouseUp(LS50::TPoint point) override;
  bool OnKeyDown(int key, int modifiers) override { return LS50::TTextEdit::OnKeyDown(key, modifiers); }
  bool OnEditAction(int kind, unsigned int character) override;

  static void* Create() { return static_cast<LS50::TWindow*>(new TCustomTextEdit); }
  static LS50::TClassId ClassId() { return &Create; }

  // Shows or hides the linked windows for a text that is about to change
  // its length by delta.
  void UpdateLinkedWindows(int delta);
  // The number (1 to 4) of the last typing sound; 0 before the first.
  int GetLastTypingSound() const { return mLastTypingSound; }

  static bool IsNameCharacter(unsigned int c);

  // What a refusal tells the player.
  enum TNotice { kNoNotice, kCharacters, kLength, kCut };
  TNotice GetNotice() const { return mNotice; }

 private:
  void ClearInitialText();
  // Shows the notice's text in the notice window (none: empties it).
  void Tell(TNotice notice);
  bool AcceptPaste();

  LS50::TAssetMap mSounds;
  LS50::TRandom mRandom;
  bool mInitialCleared = true;
  LS50::str mEnableWindow;
  LS50::str mDisableWindow;
  LS50::str mNoticeWindow;
  LS50::str mNoticeLabels[4];
  TNotice mNotice = kNoNotice;
  // The engine edit asks about a space before it puts in a pasted text.
  bool mPasteAccepted = false;
  int mLastTypingSound = 0;
};
