#pragma once
// The one-line text entry field (player names): a text window whose shown
// text is rebuilt from the edited text on every change, with stars for a
// password and the "<cursor>" tag at the caret while the caret blinks on.
// Characters pass through OnEditAction, which subclasses override (the
// game's edit plays typing sounds there). Every handled character posts a
// kTextEditChanged message named after the edit. Tab moves the focus among
// the edits of one modal window (their focus ring). Scripts create it as the
// window kind "TextEdit". Main thread only.

#include <vector>

#include <boost/shared_ptr.hpp>

#include "ui/text_window.h"

namespace LS50 {

class TClock;

class TTextEdit : public TText {
 public:
  typedef std::vector<TTextEdit*> TRing;
  // Kinds of OnEditAction.
  enum { kInsert = 0, kMoveOrRemove = 1, kReturn = 2, kTab = 3, kPaste = 4, kRefused = 5 };

  TTextEdit();
  ~TTextEdit() override;

  str GetClassName() const override { return "TTextEdit"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TText::IsKindOf(id); }
  bool IsType(TClassId id) const override { return IsKindOf(id); }
  bool Refresh() override;
  void Init(TWindowStyle& style) override;
  void Draw() override;
  bool OnTimer() override;
  bool OnChar(str character) override;
  bool OnKeyDown(int key, int modifiers) override;
  void OnFocusGained(TWindow* previous) override;
  void OnFocusLost() override;
  // The edited text (not the shown one); setting it puts the caret at its end.
  void SetText(str text) override;
  str GetText() override { return mText; }
  // Appended: whether an edit may happen (see the .cpp for the defaults).
  virtual bool OnEditAction(int kind, unsigned int character);

  static void* Create() { return static_cast<TWindow*>(new TTextEdit); }
  static TClassId ClassId() { return &Create; }

  int GetCaret() const { return mCaret; }
  void SetCaret(int caret);
  void SetMaxLength(unsigned length) { mMaxLength = length; }
  unsigned GetMaxLength() const { return mMaxLength; }
  void SetPassword(bool on) { mPassword = on; }
  void SetEditable(bool on) { mEditable = on; }
  void SetIgnored(const str& characters) { mIgnored = characters; }
  const boost::shared_ptr<TRing>& GetRing() const { return mRing; }
  const boost::shared_ptr<TClock>& GetBlinkClock() const { return mBlinkClock; }
  // Builds the shown text from the edited text, the caret and its blink.
  void RebuildShown();

 private:
  void BuildRing();
  void PostChanged();
  bool MoveFocus();
  bool Paste();

  unsigned mMaxLength = 10;
  boost::shared_ptr<TRing> mRing;
  str mText;
  int mCaret = 0;
  bool mEditable = true;
  bool mNonAscii = true;
  bool mPassword = false;
  bool mCaretOn = false;
  str mIgnored;
  boost::shared_ptr<TClock> mBlinkClock;
  bool mFocused = false;
};

}  // namespace LS50
