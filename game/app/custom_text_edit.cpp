/*
 * Screens and reacts to edits around the base text field. A click or edit action first empties
 * prefilled text that is still pending; OnEditAction then answers Enter itself, checks typed and
 * pasted characters, and passes what remains to the base class. Accepted typing and deletion go on
 * to UpdateLinkedWindows, which works from the expected new length to decide which linked window
 * shows.
 */
#include "app/custom_text_edit.h"

#include "audio/sound.h"
#include "core/services/platform.h"
#include "media/sound_system.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

namespace {
const char* const kTypingFormat = "audio/sfx/gui/sfx_typing_%02d.ogg?group=0";
const uint32_t kLinkedFlags = 0x300;
}  // namespace

TCustomTextEdit::TCustomTextEdit() {
  for (int i = 1; i <= 4; ++i) mSounds.AddAsset(LS50::str::Printf(kTypingFormat, i));
  mInitialCleared = true;
}

TCustomTextEdit::~TCustomTextEdit() = default;

bool TCustomTextEdit::IsNameCharacter(unsigned int c) {
  // A player's name is kept as typed in any script: only control
  // characters are refused.
  return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0);
}

void TCustomTextEdit::Init(LS50::TWindowStyle& style) {
  mInitialCleared = !style.GetBool("clearinitial", false);
  mEnableWindow = style.GetString("enablewindow", "");
  mDisableWindow = style.GetString("disablewindow", "");
  LS50::TTextEdit::Init(style);
}

void TCustomTextEdit::ClearInitialText() {
  mInitialCleared = true;
  SetText("");
}

bool TCustomTextEdit::OnMouseUp(LS50::TPoint point) {
  if (!mInitialCleared) {
    ClearInitialText();
    return true;
  }
  return LS50::TTextEdit::OnMouseUp(point);
}

bool TCustomTextEdit::OnEditAction(int kind, unsigned int character) {
  // This runs before the kind is looked at, so even Enter on untouched prefilled text leaves the
  // field empty.
  if (!mInitialCleared) ClearInitialText();
  if (kind == kReturn) {
    if (TSoundSystem* sound = TSoundSystem::Instance()) sound->PlaySound("typingenter", false);
    return false;
  }
  if (kind == kInsert) {
    if (!IsNameCharacter(character) || !LS50::TTextEdit::OnEditAction(kind, character)) return false;
    // A draw of 0.6 gives int(2.4) + 1 = 3, within the numbers 1 to 4 that the constructor loaded.
    mLastTypingSound = int(mRandom.RandomDouble() * 4) + 1;
    if (boost::shared_ptr<LS50::TSound> sound = mSounds.GetSound(LS50::str::Printf(kTypingFormat, mLastTypingSound)))
      sound->Play(false, 0);
    UpdateLinkedWindows(1);
    return true;
  }
  if (kind == kPaste) {
    // A paste would bring in what typing refuses: only names pass.
    LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
    const LS50::str clip = platform ? platform->GetClipboardText() : LS50::str();
    for (int i = 0, n = clip.Length(); i < n; ++i) {
      // One refused character rejects the whole paste instead of being dropped from it.
      if (!IsNameCharacter(clip.GetChar(i))) return false;
    }
  }
  const bool agreed = LS50::TTextEdit::OnEditAction(kind, character);
  if (agreed && kind == kMoveOrRemove && character == 127) UpdateLinkedWindows(-1);
  return agreed;
}

void TCustomTextEdit::UpdateLinkedWindows(int delta) {
  // The text is read before the edit changes it, hence delta: typing into an empty field gives 0 +
  // 1 = 1 and shows the enable window, while deleting in an empty field gives -1, which still
  // counts as empty.
  const int n = GetText().Length() + delta;
  LS50::TModalWindow* modal = GetParentModal();
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  const struct {
    const LS50::str& name;
    bool shown;
  } links[] = {{mEnableWindow, n > 0}, {mDisableWindow, n <= 0}};
  for (const auto& link : links) {
    if (!link.name.ByteLength() || !modal) continue;
    LS50::TWindow* window = modal->FindChildWindow(link.name);
    if (!window) continue;
    if (link.shown)
      window->AddFlags(kLinkedFlags);
    else
      window->ClearFlags(kLinkedFlags);
    if (manager) manager->Invalidate();
  }
}
