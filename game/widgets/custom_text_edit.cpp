/*
 * A text field for names that takes only ASCII letters and digits, up to the base class's maximum
 * length. Edits arrive in OnEditAction, which filters them before or after asking the base class;
 * its answer says whether the edit is agreed to. A refusal is explained through Tell in a notice
 * window, and agreed typing plays a random sound and switches two linked windows by whether the
 * field has text. Initial text can be set to vanish at the first click or edit. The linked and
 * notice windows are looked up by name in the parent modal at each use, and missing ones are
 * passed over.
 */
#include "widgets/custom_text_edit.h"

#include "audio/sound.h"
#include "core/files/string_table.h"
#include "core/services/platform.h"
#include "ui/text_window.h"
#include "media/sound_system.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

namespace {
const char* const kTypingFormat = "audio/sfx/gui/sfx_typing_%02d.ogg?group=0";
// Set or cleared as one on a linked window, so both bits change together.
const uint32_t kLinkedFlags = 0x300;
}  // namespace

TCustomTextEdit::TCustomTextEdit() {
  // Registers the files numbered 01 to 04. OnEditAction builds its names from the same format and
  // range, so a change in the count must be made in both places.
  for (int i = 1; i <= 4; ++i) mSounds.AddAsset(LS50::str::Printf(kTypingFormat, i));
  // Text counts as already cleared unless the style asks for "clearinitial", so a field that never
  // goes through Init keeps its text.
  mInitialCleared = true;
}

TCustomTextEdit::~TCustomTextEdit() = default;

// Spaces, punctuation and accented letters are all refused. Typing and pasting share this test.
bool TCustomTextEdit::IsNameCharacter(unsigned int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void TCustomTextEdit::Init(LS50::TWindowStyle& style) {
  mInitialCleared = !style.GetBool("clearinitial", false);
  mEnableWindow = style.GetString("enablewindow", "");
  mDisableWindow = style.GetString("disablewindow", "");
  mNoticeWindow = style.GetString("notice", "");
  mNoticeLabels[kCharacters] = style.GetString("noticecharacters", "");
  mNoticeLabels[kLength] = style.GetString("noticelength", "");
  mNoticeLabels[kCut] = style.GetString("noticecut", "");
  LS50::TTextEdit::Init(style);
}

void TCustomTextEdit::ClearInitialText() {
  // Set along with the clearing, so the initial text is wiped once and what the player types later
  // survives.
  mInitialCleared = true;
  SetText("");
}

bool TCustomTextEdit::OnMouseUp(LS50::TPoint point) {
  // The first click is used up by the clearing; the base class does not see it.
  if (!mInitialCleared) {
    ClearInitialText();
    return true;
  }
  return LS50::TTextEdit::OnMouseUp(point);
}

// Mends: a refused key or paste, or a full name, did nothing the player could see, so typing seemed broken.
void TCustomTextEdit::Tell(TNotice notice) {
  // Repeating the same notice changes nothing, so holding down a refused key does not write the
  // text and the trace line again and again.
  if (notice == mNotice) return;
  mNotice = notice;
  LS50::TModalWindow* modal = GetParentModal();
  auto* text = modal && mNoticeWindow.ByteLength() ? LS50::WindowCast<LS50::TText>(modal->FindChildWindow(mNoticeWindow))
                                                   : nullptr;
  // The notice has been remembered by now even though no window shows it.
  if (!text) return;
  LS50::str shown;
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  // kNoNotice leaves the string empty, which blanks the notice window. The maximum length is
  // passed along for the label's text to use.
  if (notice != kNoNotice && mNoticeLabels[notice].ByteLength() && strings)
    shown = strings->GetString(mNoticeLabels[notice], LS50::str::Printf("%u", GetMaxLength()));
  text->SetText(shown);
  if (shown.ByteLength()) LS50::Trace(LS50::str::Printf("TextEdit %s tells: %s", GetName().c_str(), shown.c_str()));
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
}

bool TCustomTextEdit::AcceptPaste() {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  const LS50::str clip = platform ? platform->GetClipboardText() : LS50::str();
  // Mends: a paste brought in what typing refuses; only names pass.
  for (int i = 0, n = clip.Length(); i < n; ++i) {
    // All or nothing: a clip of "Ann Lee" is refused whole because of the space.
    if (!IsNameCharacter(clip.GetChar(i))) {
      Tell(kCharacters);
      return false;
    }
  }
  // Makes OnEditAction refuse the next insert; an empty clip sets no such mark.
  mPasteAccepted = clip.Length() > 0;
  // Compares the clip alone with the limit: 15 characters against a maximum of 12 give the kCut
  // notice, but the paste is still agreed to.
  Tell(static_cast<unsigned>(clip.Length()) > GetMaxLength() ? kCut : kNoNotice);
  return true;
}

bool TCustomTextEdit::OnEditAction(int kind, unsigned int character) {
  if (!mInitialCleared) ClearInitialText();
  if (kind == kReturn) {
    if (TSoundSystem* sound = TSoundSystem::Instance()) sound->PlaySound("typingenter", false);
    return false;
  }
  // The insert that follows an accepted paste is dropped, and the mark goes with it, so later
  // typing passes as usual.
  if (kind == kInsert && mPasteAccepted) {
    mPasteAccepted = false;
    return false;
  }
  if (kind == kInsert) {
    // Tested before the length, so a refused character in a full field is reported as a wrong
    // character, not as a full name.
    if (!IsNameCharacter(character)) {
      Tell(kCharacters);
      return false;
    }
    if (static_cast<unsigned>(GetText().Length()) >= GetMaxLength()) {
      Tell(kLength);
      return false;
    }
    if (!LS50::TTextEdit::OnEditAction(kind, character)) return false;
    Tell(kNoNotice);
    // Gives 1 to 4 for a draw from 0 up to but not including 1: 0.6 becomes int(2.4) + 1 = 3.
    mLastTypingSound = int(mRandom.RandomDouble() * 4) + 1;
    if (boost::shared_ptr<LS50::TSound> sound = mSounds.GetSound(LS50::str::Printf(kTypingFormat, mLastTypingSound)))
      sound->Play(false, 0);
    UpdateLinkedWindows(1);
    return true;
  }
  if (kind == kPaste) return AcceptPaste();
  const bool agreed = LS50::TTextEdit::OnEditAction(kind, character);
  // 127 is the ASCII delete code. Other actions of this kind, such as moves, leave the notice and
  // the linked windows alone.
  if (agreed && kind == kMoveOrRemove && character == 127) {
    Tell(kNoNotice);
    UpdateLinkedWindows(-1);
  }
  return agreed;
}

void TCustomTextEdit::UpdateLinkedWindows(int delta) {
  // GetText must still hold the text from before the edit; delta adds the character coming in or
  // takes off the one going. Typing into an empty field gives 0 + 1 = 1, and deleting the last
  // character gives 1 - 1 = 0.
  const int n = GetText().Length() + delta;
  LS50::TModalWindow* modal = GetParentModal();
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  const struct {
    const LS50::str& name;
    // The two conditions are opposites, so one window gets the flags when the other loses them.
    // Delete in an empty field gives -1, which is why the test is n <= 0 and not n == 0.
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
