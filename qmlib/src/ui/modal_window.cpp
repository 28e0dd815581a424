/*
 * Turns keys, clicks and messages that reach one modal layer into button presses, focus changes
 * and requests to the window manager. Hot keys are stored and looked up in one canonical spelling,
 * so binding and key press meet in the same map entry. Return and Escape characters take another
 * path: a search of the child tree for a default or cancel button, then a message to the focused
 * window. The mouse-over list and the set of covering children are bookkeeping for callers, and
 * hold plain pointers without owning them.
 */
#include "ui/modal_window.h"

#include <algorithm>

#include "core/base/clock.h"
#include "core/script/message.h"
#include "core/services/platform.h"
#include "ui/button.h"
#include "ui/window_manager.h"
#include "ui/window_renderer.h"

namespace LS50 {

namespace {

// Records the shown default and cancel buttons below a modal window.
class FindDefault : public TWindowSpider {
 public:
  // Looks at the window itself, then descends. Until both buttons are known, a later match
  // replaces an earlier one; a hidden button is passed over but its children are still searched.
  // False means that both are found and the search can end.
  bool Visit(TWindow* window) override {
    if (TButton* button = WindowCast<TButton>(window)) {
      if (button->IsShown()) {
        if (button->GetFlags() & kWindowDefaultButton) mDefault = button;
        if (button->GetFlags() & kWindowCancelButton) mCancel = button;
      }
    }
    if (mDefault && mCancel) return false;
    window->ApplySpider(*this);
    return !(mDefault && mCancel);
  }
  TButton* mDefault = nullptr;
  TButton* mCancel = nullptr;
};

bool Contains(const str& text, const char* part) { return text.Find(part) >= 0; }

}  // namespace

TModalWindow::TModalWindow()
    : mMouseOver(new TQmLinkList<TWindow*>()), mTasks(new TTaskList), mClock(TClock::Create()) {
  SetFlagsAtConstruction(kWindowModal);
}

TModalWindow::~TModalWindow() {
  // The manager may already be gone. The message carries the id as text, not a pointer, since this
  // window no longer exists once the destructor ends.
  if (TWindowManager* manager = TWindowManager::GetInstance()) {
    manager->PostMessage(new TMessage(TMessage::kModalClosed, GetHexId(), nullptr));
  }
  delete mTasks;
  mTasks = nullptr;
  delete mMouseOver;
  mMouseOver = nullptr;
}

bool TModalWindow::Refresh() {
  mClock->Resume();
  return true;
}

void TModalWindow::PostChildrenInit(TWindowStyle& style) {
  // Sizing comes first, so the base class step works with the final size.
  FitToChildren();
  TWindow::PostChildrenInit(style);
}

void TModalWindow::AddMouseOverWindow(TWindow* window) {
  // No window is entered twice, which is why the single erase in RemoveMouseOverWindow is enough.
  if (!IsMouseOverWindow(window)) mMouseOver->GetList().push_back(window);
}

void TModalWindow::RemoveMouseOverWindow(TWindow* window) {
  std::list<TWindow*>& list = mMouseOver->GetList();
  auto it = std::find(list.begin(), list.end(), window);
  if (it == list.end()) return;
  // Set just when something is really removed: the erase invalidates an iterator standing on that
  // entry, and a loop over the list can tell from this flag.
  mMouseOverChanged = true;
  list.erase(it);
}

bool TModalWindow::IsMouseOverWindow(TWindow* window) const {
  const std::list<TWindow*>& list = mMouseOver->GetList();
  return std::find(list.begin(), list.end(), window) != list.end();
}

void TModalWindow::SetCoveringWindow(TWindow* window, bool covering) {
  // Being a set, it counts a child once however often it reports. With two covering children,
  // withdrawing one leaves the opaque flag on; withdrawing the second clears it.
  if (covering) mCovering.insert(window);
  else mCovering.erase(window);
  // Flag 0x1000 of a modal window says that a child covers it completely.
  uint32_t flags = GetFlags();
  uint32_t wanted = mCovering.empty() ? (flags & ~kWindowOpaque) : (flags | kWindowOpaque);
  if (wanted != flags) SetFlags(wanted);
}

void TModalWindow::SetDefaultFocus(TWindow* window) {
  mDefaultFocus = window;
  TWindowManager* manager = TWindowManager::GetInstance();
  // Clearing it leaves the focus here: with no focus at all, unhandled keys
  // would no longer reach the scripts as key messages.
  if (window && manager && manager->GetFocus() == this) manager->SetFocus(window);
}

void TModalWindow::OnFocusGained(TWindow*) {
  if (mDefaultFocus) {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SetFocus(mDefaultFocus);
  }
}

bool TModalWindow::OnMouseDown(TPoint) {
  TWindowManager* manager = TWindowManager::GetInstance();
  // The click that brings the focus back is used up by doing so; with the focus already in place
  // it is left unhandled.
  if (mDefaultFocus && manager && manager->GetFocus() != mDefaultFocus) {
    manager->SetFocus(mDefaultFocus);
    return true;
  }
  return false;
}

// The prefix lengths are summed, so the modifiers may stand in any order at the front.
// "Ctrl-Shift-S" is lowered, gives 6 + 5 = 11, and the rest "s" becomes "shift-ctrl-S". Longer key
// names stay in lower case: "Alt-F4" ends as "alt-f4". A lone "@" counts as an ordinary key, not
// as the prefix.
str TModalWindow::NormalizeHotKey(const str& given) {
  str text = given;
  text.ToLower();
  str result;
  int prefixLength = 0;
  if (text.Length() == 1 || text.GetChar(0) != '@') {
    if (Contains(text, "shift-")) {
      result += "shift-";
      prefixLength += 6;
    }
    if (Contains(text, "ctrl-")) {
      result += "ctrl-";
      prefixLength += 5;
    } else if (Contains(text, "control-")) {
      result += "ctrl-";
      prefixLength += 8;
    }
    if (Contains(text, "alt-")) {
      result += "alt-";
      prefixLength += 4;
    }
  } else {
    result = "@";
    prefixLength = 1;
  }
  str key = text.Substr(prefixLength);
  if (key.Length() == 1) {
    unsigned int c = key.GetChar(0);
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    result += str(c);
  } else {
    result += key;
  }
  return result;
}

// The caller's key is rewritten to the canonical form as well. An empty button name removes the
// binding.
void TModalWindow::SetHotKey(str& key, str buttonName) {
  key = NormalizeHotKey(key);
  if (buttonName.Length() > 0) mHotKeys[key] = buttonName;
  else mHotKeys.erase(key);
}

bool TModalWindow::PressHotKeyButton(const str& buttonName) {
  if (TButton* button = WindowCast<TButton>(FindChildWindow(buttonName, -1))) {
    return button->Click();
  }
  Trace(str::Printf("ERROR: Hot key button not found. Button:'%s'", buttonName.c_str()));
  return false;
}

bool TModalWindow::OnKeyDown(int key, int modifiers) {
  str keyName = TPlatform::GetKeyName(key);
  str text;
  if (modifiers & 1) text += "shift-";
  if (modifiers & 2) text += "ctrl-";
  if (modifiers & 4) text += "alt-";
  text += keyName;
  text = NormalizeHotKey(text);
  // The exact combination wins. Failing that, the "@" form is tried without modifiers, so "@x"
  // fires for X whatever shift, ctrl and alt are doing.
  auto it = mHotKeys.find(text);
  // Registered "@" keys are stored in canonical form, so the lookup is
  // made canonical too: mends "@Escape" (stored as "@escape") never firing.
  if (it == mHotKeys.end()) it = mHotKeys.find(NormalizeHotKey(str("@") + keyName));
  if (it == mHotKeys.end()) return false;
  // A copy, so the name outlives the map entry if the click leads to the key being unbound.
  str button = it->second;
  PressHotKeyButton(button);
  // Done even when the button was missing or refused the click: a bound key counts as handled
  // either way.
  sSwallowNextChar = true;
  return true;
}

bool TModalWindow::OnChar(str character) {
  unsigned int code = character.GetChar(0);
  if (code != 13 && code != 27) return false;
  FindDefault spider;
  ApplySpider(spider);
  TButton* button = code == 13 ? spider.mDefault : spider.mCancel;
  // A missing button, or one whose action returns false, falls through to the message below. Both
  // characters are consumed in every case.
  if (button && button->DoAction()) return true;
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindow* target = manager && manager->GetFocus() ? manager->GetFocus() : this;
  target->SendWindowMessage(new TMessage(TMessage::kDefaultAction, str(), nullptr));
  return true;
}

bool TModalWindow::OnMessage(TMessage* message) {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (message->mType == TMessage::kCloseWindow) {
    if (message->mName.Length() == 0) return false;
    if (manager) manager->DoPopModal(message->mName);
    return true;
  }
  // The address is what follows the five characters of the prefix; with nothing after it the
  // message is still consumed.
  if (message->mName.Substr(0, 5) == str("http=")) {
    str url = message->mName.Substr(5);
    if (url.Length() > 0) {
      if (TPlatform* platform = TPlatform::GetInstance()) platform->OpenURL(url);
    }
    return true;
  }
  return false;
}

}  // namespace LS50
