/*
 * Keeps an edited text and a caret, and turns them into marked-up text for the base text window to
 * show. OnChar and OnKeyDown take the input, OnEditAction can refuse insertions and caret moves,
 * and an accepted edit changes mText and mCaret before RebuildShown runs. Edits under one modal
 * window share a ring of raw pointers: BuildRing joins or starts it, MoveFocus steps through it,
 * and the destructor takes the edit out again.
 */
#include "ui/text_edit.h"

#include <algorithm>

#include "core/base/clock.h"
#include "core/script/message.h"
#include "core/services/platform.h"
#include "core/base/task.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

namespace LS50 {

namespace {

// Walks a modal window's tree for a focus ring to join: the first edit whose
// ring does not hold the joining edit yet.
class TextSpider : public TWindowSpider {
 public:
  explicit TextSpider(TTextEdit* joining) : mJoining(joining) {}
  bool Visit(TWindow* window) override {
    if (TTextEdit* edit = WindowCast<TTextEdit>(window)) {
      if (edit != mJoining && edit->GetRing()) {
        const TTextEdit::TRing& ring = *edit->GetRing();
        if (std::find(ring.begin(), ring.end(), mJoining) == ring.end()) {
          found = edit->GetRing();
          return false;
        }
        return true;  // already together: its children are passed over
      }
      // An edit without a ring is passed over with its children; the joining edit itself falls
      // through, so its own children are still walked.
      if (edit != mJoining) return true;
    }
    window->ApplySpider(*this);
    return !found;
  }
  boost::shared_ptr<TTextEdit::TRing> found;

 private:
  TTextEdit* mJoining;
};

// Shown text of typed characters: mark-up characters stay literal.
str Escaped(const str& text) {
  str out;
  for (int i = 0, n = text.Length(); i < n; ++i) {
    unsigned int c = text.GetChar(i);
    if (c == '<' || c == '\\') out.AppendChar('\\');
    out.AppendChar(c);
  }
  return out;
}

}  // namespace

TTextEdit::TTextEdit() : mBlinkClock(TClock::Create()) {
  SetFlagsAtConstruction(kWindowFocusOnClick);
  mBlinkClock->Resume();
}

TTextEdit::~TTextEdit() {
  // Other edits may keep the ring alive and it holds raw pointers, so an entry left behind would
  // let MoveFocus call a deleted edit.
  if (mRing) mRing->erase(std::remove(mRing->begin(), mRing->end(), this), mRing->end());
}

bool TTextEdit::Refresh() {
  BuildRing();
  return true;
}

void TTextEdit::Init(TWindowStyle& style) {
  mPassword = style.GetBool("password", false);
  // A negative length would turn into a huge unsigned limit: it counts as 0.
  mMaxLength = static_cast<unsigned>(std::max(0, style.GetInt("length", 10)));
  mIgnored = style.GetString("ignore", str());
  mNonAscii = style.GetBool("utf8", true);
  TWindowManager* wm = TWindowManager::GetInstance();
  bool lookup = wm ? wm->SetTextLookup(false) : false;
  TText::Init(style);
  if (wm) wm->SetTextLookup(lookup);
  BuildRing();
}

void TTextEdit::Draw() {
  BuildRing();
  TText::Draw();
}

bool TTextEdit::OnTimer() {
  RebuildShown();
  return true;
}

void TTextEdit::OnFocusGained(TWindow*) { mFocused = true; }

void TTextEdit::OnFocusLost() { mFocused = false; }

void TTextEdit::SetText(str text) {
  mText = text;
  mCaret = mText.Length();
  RebuildShown();
}

void TTextEdit::SetCaret(int caret) {
  mCaret = std::max(0, std::min(caret, mText.Length()));
  RebuildShown();
}

void TTextEdit::RebuildShown() {
  str start;
  if (mPassword) {
    for (int i = 0, n = mText.Length(); i < n; ++i) start.AppendChar('*');
  } else {
    start = mText;
  }
  str shown = Escaped(start);
  TWindowManager* wm = TWindowManager::GetInstance();
  if (wm && wm->GetFocus() == this) {
    // The caret shows while the time modulo 800 is 401 or more: 1300 gives 500 and shows it, 1000
    // gives 200 and hides it. A redraw is asked for only when this phase flips.
    const bool on = mBlinkClock->GetTime() % 800 >= 401;
    if (on != mCaretOn) {
      mCaretOn = on;
      wm->Invalidate();
    }
    if (on) {
      // mCaret counts edited characters, not added backslashes, so the text is split first and
      // each half escaped by itself.
      shown = Escaped(start.Substr(0, mCaret));
      if (mEditable) shown += "<cursor>";
      shown += Escaped(start.Substr(mCaret));
    }
  }
  // The call must name the base: this class's SetText would overwrite mText with the mark-up and
  // call RebuildShown again without end.
  TText::SetText(shown);
}

// Does nothing until the edit has a parent modal, so Init, Refresh, Draw and OnKeyDown each try;
// once mRing is set, it returns at once. The blink timer therefore starts here just once. Joining
// at the end makes the joining order the Tab order.
void TTextEdit::BuildRing() {
  if (mRing || !GetParentModal()) return;
  SetTimer(200, TAnimTask::kRelative);
  TextSpider spider(this);
  GetParentModal()->ApplySpider(spider);
  if (spider.found) {
    mRing = spider.found;
    mRing->push_back(this);
  } else {
    mRing.reset(new TRing(1, this));
  }
}

void TTextEdit::PostChanged() {
  if (TWindowManager* wm = TWindowManager::GetInstance())
    wm->PostMessage(new TMessage(TMessage::kTextEditChanged, GetName()));
}

// A refused insertion comes back through this virtual function as kRefused, so an override hears
// of it. Return and Tab give false by default, which makes OnChar pass Return on and turn Tab into
// a focus move.
bool TTextEdit::OnEditAction(int kind, unsigned int character) {
  switch (kind) {
    case kInsert:
      // An edit without a text graphic (made without a size) has no font to
      // ask and would crash: it takes no character.
      if (static_cast<unsigned>(mText.Length()) < mMaxLength && GetGraphic() &&
          GetGraphic()->HasGlyph(character, true))
        return true;
      OnEditAction(kRefused, character);
      return false;
    case kMoveOrRemove:
    case kPaste:
      return true;
    default:
      return false;
  }
}

// Searches from the next edit and wraps: in a ring of three, index 2 goes on to (2 + 1) % 3 = 0.
// Step n is this edit again, so the focus stays here if no other is shown. The false result makes
// OnChar leave without posting a change.
bool TTextEdit::MoveFocus() {
  if (!mRing || mRing->empty()) return false;
  const TRing& ring = *mRing;
  const size_t n = ring.size();
  size_t me = std::find(ring.begin(), ring.end(), this) - ring.begin();
  TTextEdit* next = this;
  for (size_t step = 1; step <= n; ++step) {
    next = ring[(me + step) % n];
    if (next->IsShown()) break;
  }
  if (TWindowManager* wm = TWindowManager::GetInstance()) wm->SetFocus(next);
  return false;
}

bool TTextEdit::OnChar(str character) {
  if (!mEditable) return false;
  const unsigned int c = character.GetChar(0);
  if (c == 27) return false;
  if (c == 13) {
    if (!OnEditAction(kReturn, c)) return false;
  } else if (c == 9) {
    if (!OnEditAction(kTab, c)) return MoveFocus();
  } else if (c == 127) {
    if (mCaret == 0) {
      if (!OnEditAction(kRefused, c)) return false;
    } else {
      if (!OnEditAction(kMoveOrRemove, c)) return false;
      mText.Erase(mCaret - 1, 1);
      --mCaret;
      RebuildShown();
    }
  } else if (c < 32) {
    // handled without effect
  } else if (c > 127 && !mPassword && !mNonAscii) {
    return false;
  } else if (mIgnored.FindChar(c) >= 0) {
    // swallowed
  } else {
    if (!OnEditAction(kInsert, c)) return false;
    mText.Insert(mCaret, str(c));
    ++mCaret;
    RebuildShown();
  }
  // Control and ignored characters get here too, so the message can arrive with the text
  // unchanged.
  PostChanged();
  return true;
}

// Replaces the whole text instead of inserting at the caret. The cut to mMaxLength comes before
// control and ignored characters are dropped, so the result can be shorter than the limit.
bool TTextEdit::Paste() {
  TPlatform* platform = TPlatform::GetInstance();
  str clip = platform ? platform->GetClipboardText() : str();
  if (clip.ByteLength() == 0 || !(mNonAscii || clip.IsAscii())) return true;
  clip = clip.Substr(0, static_cast<int>(mMaxLength));
  str clean;
  for (int i = 0, n = clip.Length(); i < n; ++i) {
    unsigned int c = clip.GetChar(i);
    if (c >= 32 && mIgnored.FindChar(c) < 0) clean.AppendChar(c);
  }
  SetText(str());
  if (clean.ByteLength() > 0) {
    OnEditAction(kInsert, 32);
    SetText(clean);
  }
  return true;
}

bool TTextEdit::OnKeyDown(int key, int modifiers) {
  BuildRing();
  const int length = mText.Length();
  switch (key) {
    case kKeyLeft:
      if (mCaret == 0) {
        OnEditAction(kRefused, static_cast<unsigned>(key));
        return true;
      }
      if (OnEditAction(kMoveOrRemove, static_cast<unsigned>(key))) {
        --mCaret;
        RebuildShown();
        return true;
      }
      break;
    case kKeyRight:
      if (mCaret == length) {
        OnEditAction(kRefused, static_cast<unsigned>(key));
        return true;
      }
      if (OnEditAction(kMoveOrRemove, static_cast<unsigned>(key))) {
        ++mCaret;
        RebuildShown();
        return true;
      }
      break;
    case kKeyDelete:
      if (mCaret == length) {
        OnEditAction(kRefused, static_cast<unsigned>(key));
        return true;
      }
      mText.Erase(mCaret, 1);
      RebuildShown();
      return true;
    default:
      break;
  }
  const bool paste = (key == 'V' && (modifiers & kModControl)) || key == kKeyPaste;
  if (paste && OnEditAction(kPaste, 0)) return Paste();
  if (key > 'Z' && key != kKeyPaste && key != kKeyLeft && key != kKeyRight) return false;
  // A key up to 'Z' without these modifiers is claimed even if nothing was done with it, and so is
  // a refused caret move.
  return (modifiers & (kModControl | kModOption | 8)) == 0;
}

}  // namespace LS50
