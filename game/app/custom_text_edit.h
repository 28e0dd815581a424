#pragma once
// The game's text entry field, created for every "TextEdit" of a window
// script: it takes every printable character (any script, no control
// characters), plays a random typing sound for each one and a sound for Enter, can empty its prefilled text on
// the first click or key ("clearinitial"), and shows one named window of its
// modal window while the text is not empty ("enablewindow") and another
// while it is ("disablewindow"). Main thread only.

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

 private:
  void ClearInitialText();

  LS50::TAssetMap mSounds;
  LS50::TRandom mRandom;
  bool mInitialCleared = true;
  LS50::str mEnableWindow;
  LS50::str mDisableWindow;
  int mLastTypingSound = 0;
};
