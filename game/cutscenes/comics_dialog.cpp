/*
 * Plays a line of speech as a state machine that Animate steps once per frame: build the sprites,
 * type, stand, finish. SetUp has to come first, as it fetches the panel sprite and registers the
 * dialog with the engine. Dialogs with and without clicks run through separate states, which is
 * how a press leaves the second kind alone. A press only moves the state on; taking the sprites
 * off the panel is left to the next Animate or to the destructor.
 */
#include "cutscenes/comics_dialog.h"

#include "base/script_messages.h"
#include "audio/sound.h"
#include "core/files/string_table.h"
#include "core/services/platform.h"
#include "cutscenes/animation_engine.h"
#include "cutscenes/comic_task_manager.h"
#include "cutscenes/comics_registry.h"
#include "media/sound_system.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "ui/text_sprite.h"

using LS50::str;

namespace {

void PostClick(bool seen) {
  PostGamewindowMessage("Notify", "TATaskManager", seen ? "ClickSeen" : "ClickNotSeen", "", "", "", 0);
}

str Localised(const str& label) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? table->GetString(label) : label;
}

bool IsBlank(unsigned c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

TComics_dialog::TComics_dialog() : mRefreshTask(new TTextureRefreshTask(this)) {
  PostClick(false);
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->AddTextureRefreshTask(mRefreshTask);
}

TComics_dialog::~TComics_dialog() {
  // Off the platform's list before the delete, or the platform would keep a pointer to a freed
  // task.
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->RemoveTextureRefreshTask(mRefreshTask);
  delete mRefreshTask;
  if (mEngine) mEngine->RemoveDialog(this);
  PostClick(false);
  // A dialog deleted before it finished would leave its text on the panel and its voice speaking.
  if (mTarget) {
    if (mAvatar) mTarget->RemoveChild(mAvatar);
    if (mText) mTarget->RemoveChild(mText);
  }
  if (mVoice) mVoice->Stop(0);
}

void TComics_dialog::SetUp() {
  // A dialog launched without a parameter table would write "type" through a null table.
  if (!mParams) SetParams(new TLuaTableWrapper);
  // The comic manager's GetSprite maps this type to the dialogue panel; an empty type would mean a
  // plain sprite.
  mParams->SetStr("type", "dialog");
  mTarget = GetSprite();
  const str avatar = mParams->GetStr("avatar");
  mAvatarTexture = avatar.ByteLength() ? TResourceManager::Instance()->GetTexture(avatar) : LS50::TTexturePtr();
  mLabel = mParams->GetStr("text");
  mDuration = mParams->GetReal("dur", 0);
  // A negative "dur" would end the dialog as its text completes, unread;
  // one that is not a number would never end a "noclick" dialog.
  if (!(mDuration > 0)) mDuration = 0;
  bTimed = mDuration != 0;
  mDisplayed = Localised(mLabel);
  mEngine = mComicOwner ? mComicOwner->GetEngine() : nullptr;
  if (mEngine) mEngine->AddDialog(this);
  if (mComicOwner && mComicOwner->GetRegistry()) mComicOwner->GetRegistry()->GetDialogArea(mLeft, mWidth, mHeight);
  mFontSize = 24;
  mSpeed = 50;
  mShown = 0;
  if (mParams->GetStr("dialogtype") == "noclick") {
    mState = kStartNoClick;
    bNoClick = true;
  }
}

float TComics_dialog::Step() {
  mNow = GetTime();
  const float seconds = static_cast<float>(mNow - mLast) / 1000.0f;
  mLast = mNow;
  return seconds;
}

void TComics_dialog::BuildDisplay() {
  if (mAvatarTexture) {
    mAvatar = LS50::TSprite::Create(0, mAvatarTexture);
    mAvatar->mSpec.matrix.row[2] = LS50::TVec3(62, 62, 1);
    mAvatar->mSpec.alpha = 1;
    mTarget->AddChild(mAvatar, false);
  }
  // The text stands right of a 124 px strip for the avatar, with the margin on both sides: 1024 -
  // 124 - 2 * 10 leaves 880 px.
  const float width = mWidth - 124 - 2 * mLeft;
  mText = LS50::TTextSprite::Create(width > 0 ? static_cast<int>(width) : 0, mHeight > 0 ? static_cast<int>(mHeight) : 0,
                                    0, "fonts/georgia.mvec", static_cast<int>(mFontSize), LS50::TColor(1, 1, 1, 1), 0);
  mText->mSpec.centre = LS50::TVec2(0, 0);
  mText->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  mText->mSpec.matrix.row[2] = LS50::TVec3(mLeft + 124, mLeft, 1);
  mText->mSpec.alpha = 1;
  mTarget->AddChild(mText, false);
  // The whole text is set once so that its lines can be counted and its breaks found, then cleared
  // for typing.
  mText->SetText(mDisplayed);
  mTotal = static_cast<unsigned>(mDisplayed.Length());
  mLineCount = mText->GetLineCount();
  FindBreaks();
  mText->SetText(str());
}

// Feeds the text sprite one character at a time until it wraps, then stores where the wrapped word
// begins. Type puts a break there, so a half-typed word does not start on one line and jump to the
// next. In "the big house", if the "o" at index 9 wraps, the walk back stops at 8, just after the
// blank at 7, and 8 is stored.
void TComics_dialog::FindBreaks() {
  mBreaks.clear();
  unsigned start = 0;
  for (int line = 0; line + 1 < mLineCount && start < mTotal; ++line) {
    str trial;
    unsigned index = start;
    bool wrapped = false;
    while (index < mTotal && !wrapped) {
      trial.AppendChar(mDisplayed.GetChar(static_cast<int>(index)));
      ++index;
      mText->SetText(trial);
      wrapped = mText->GetLineCount() > 1;
    }
    if (!wrapped) break;
    // The first character of the word that wrapped, always: stopping when a
    // blank stands two places back would keep the word's first letter on
    // the line above. A line that is one unbroken word gets no break and
    // the next line starts after it.
    unsigned word = index - 1;
    while (word > start && !IsBlank(mDisplayed.GetChar(static_cast<int>(word) - 1))) --word;
    if (word > start) {
      mBreaks.push_back(word);
      start = word;
    } else {
      start = index - 1;
    }
  }
}

str TComics_dialog::GetVisibleText() const { return mText ? mText->GetGraphic()->GetText() : str(); }

bool TComics_dialog::Type(float seconds) {
  if (mTotal > mTyped) {
    // The fraction is kept: at 50 letters per second a 16 ms frame adds 0.8, so the first frame
    // shows no letter and the second, at 1.6, shows one.
    mTyped += static_cast<float>(mSpeed) * seconds;
    mShown = mTyped > 0 ? static_cast<unsigned>(mTyped) : 0;
    str visible;
    for (unsigned i = 0; i < mShown && i < mTotal; ++i) {
      if (mLineCount != 1)
        for (unsigned at : mBreaks)
          if (at != 0 && at == i) visible += "<br>";
      visible.AppendChar(mDisplayed.GetChar(static_cast<int>(i)));
    }
    mText->SetText(visible);
    return true;
  }
  mState = bNoClick ? kStandingNoClick : kStanding;
  if (!bTimed) PostClick(true);
  return false;
}

void TComics_dialog::Finish() {
  if (mAvatar) mTarget->RemoveChild(mAvatar);
  if (mText) mTarget->RemoveChild(mText);
  mAvatar.reset();
  if (mVoice) mVoice->Stop(0);
  mVoice.reset();
}

bool TComics_dialog::Animate() {
  switch (mState) {
    case kStart:
    case kStartNoClick:
      mNow = mLast = GetTime();
      mTyped = 0;
      BuildDisplay();
      // The voice is looked up by the label, not by the translated text.
      mVoice = TSoundSystem::Instance()->PlaySoundIfFound(mLabel, false);
      mState = mState == kStart ? kTyping : kTypingNoClick;
      return true;
    case kTyping:
      Type(Step());
      return true;
    case kStanding: {
      const float seconds = Step();
      if (bTimed) {
        // Counted only while the text stands, whereas a noclick dialog counts from the start of
        // typing. With 100 letters and a "dur" of 3, typing takes 2 s; then this one stands for 3
        // s and a noclick one for about 1 s.
        mElapsed += seconds;
        if (mElapsed > mDuration) mState = kFinish;
      }
      return true;
    }
    case kFinish:
      Finish();
      return false;
    case kTypingNoClick: {
      const float seconds = Step();
      mElapsed += seconds;
      Type(seconds);
      return true;
    }
    case kStandingNoClick:
      mElapsed += Step();
      // Not tested while typing, so a short "dur" does not cut the text off.
      if (mElapsed > mDuration) {
        Finish();
        return false;
      }
      return true;
    default:
      return false;
  }
}

bool TComics_dialog::OnMouseDown(const LS50::TPoint&) {
  // A press in kStart, before the text is built, or on a noclick dialog matches neither branch and
  // changes nothing.
  if (mState == kTyping) {
    mState = kStanding;
    PostClick(true);
    mTyped = static_cast<float>(mTotal);
    if (mText) mText->SetText(mDisplayed);
  } else if (mState == kStanding) {
    mState = kFinish;
  }
  return false;
}

void TComics_dialogWaitEnd::Start() {
  mAwaited = mParams ? mParams->GetStr("task_special_name") : str();
  // Without a "task_special_name" the parameter table itself is read as the name.
  if (mAwaited.ByteLength() == 0 && mParams) mAwaited = mParams->AsStr();
}

// Tested from the first frame, so the awaited task must already be launched; otherwise, or without
// a comic owner, the wait ends at once.
bool TComics_dialogWaitEnd::Animate() { return mComicOwner && mComicOwner->HasTask(mAwaited); }
