/*
 * Runs two small state machines side by side: one slides a pair of black bars on and off the
 * screen, the other fades one line of text in and out while the bars rest in place. SetOn starts
 * or queues a slide, SetText leaves a line waiting, and Update does the moving. mCurTime is the
 * bars' only clock, running up on the way in and down on the way out. The task hears of a clicked
 * line through ResumeScript and of the bars' departure through Detach.
 */
#include "gui/wide_fx_panel.h"

#include "widgets/studio_logo.h"
#include "audio/sound.h"
#include "gui/hud_link.h"
#include "gui/wide_fx_task.h"
#include "media/sound_system.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "render/texture.h"
#include "ui/text_graphic.h"

namespace {

// These names go into the saved state as they are, and the header's initial values spell two of
// them out again, so a respelling has to reach both and orphans states already saved. The first
// four belong to the text, the rest to the bars.
const char kNotSeen[] = "NotSeen";
const char kAlphaUp[] = "AlphaUP";
const char kSeen[] = "Seen";
const char kAlphaDown[] = "AlphaDOWN";
const char kGoingOn[] = "Going_ON";
const char kGoingOff[] = "Going_OFF";
const char kOnWait[] = "ON_wait";
const char kOffWait[] = "OFF_wait";
const float kTextFadeSpeed = 2.0f;  // alpha per second

LS50::TTexturePtr Texture(const LS50::str& key) {
  return key.ByteLength() > 0 ? TResourceManager::Instance()->GetTexture(key) : LS50::TTexturePtr();
}

const char* Bool(bool value) { return value ? "true" : "false"; }

}  // namespace

TWide_FX_Panel::TWide_FX_Panel() : mTextGraphic(new LS50::TTextGraphic) {
  mTextGraphic->Init("", 0, 0, 5, "fonts/times.mvec", 22, LS50::TColor(1, 1, 1, 1));
  // The bars and the portrait stand at their top-left corners.
  mBottomBar = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mTopBar = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mAvatar = LS50::TSprite::Create(0, LS50::TTexturePtr());
  for (const LS50::TSpritePtr& sprite : {mBottomBar, mTopBar, mAvatar}) PlaceTopLeft(sprite, 0, 0, 1.0f);
}

// Defined here because the header only forward-declares TTextGraphic, and unique_ptr needs the
// full type to delete it.
TWide_FX_Panel::~TWide_FX_Panel() = default;

LS50::str TWide_FX_Panel::GetShownText() const { return mTextGraphic->GetText(); }

float TWide_FX_Panel::TopHeight() const {
  const LS50::TTexturePtr& texture = mTopBar->GetTexture();
  return texture ? float(texture->GetHeight()) : 0.0f;
}

float TWide_FX_Panel::BottomHeight() const {
  const LS50::TTexturePtr& texture = mBottomBar->GetTexture();
  return texture ? float(texture->GetHeight()) : 0.0f;
}

// Only stores the line; UpdateText takes it up once the line on show has faded out, and a second
// call before that replaces the first. Clearing mTextSeenOnce keeps a click from dismissing the
// new line before it has been fully visible.
void TWide_FX_Panel::SetText(const LS50::str& text, int scriptId, const LS50::str& voiceId,
                             const LS50::str& avatarKey, const LS50::str& time) {
  mNextText = text;
  mScriptID = scriptId;
  mVoiceName = voiceId;
  mNextAvatar = avatarKey;
  bAutoContinue = time.ByteLength() > 0;
  mAutoTime = time.ToFloat();
  bClickWait = true;
  mTextSeenOnce = false;
}

void TWide_FX_Panel::ResetText() {
  mTextGraphic->SetText("");
  mTextAlpha = 0;
  mText_State = kNotSeen;
  mNextText = "";
  bClickWait = false;
  mTextSeenOnce = false;
}

// Switching on from rest runs Init at once and hides the display. Switching off only queues the
// slide in mNextPannelState, because the text has to fade out before the bars may leave; the
// display is brought back right away.
void TWide_FX_Panel::SetOn(bool on) {
  if (bUp) {
    mDeactived = true;
    if (!on && (mState == kOnWait || mState == kGoingOn)) mNextPannelState = kGoingOff;
    if (on && mState == kGoingOff) {
      ResetText();
      mState = kGoingOn;
    }
    if (mGui) mGui->ShowAfterCinematic();
    return;
  }
  if (on && mState == kOffWait) {
    Init();
    bUp = true;
  } else if (on && mState == kGoingOff) {
    ResetText();
    mState = kGoingOn;
  }
  if (mGui) mGui->HideForCinematic();
}

void TWide_FX_Panel::Init() {
  mState = "Init";
  mTopBar->SetTexture(Texture("gui_black_top"));
  mBottomBar->SetTexture(Texture("gui_black_bottom"));
  // Textures come first, since the travel is measured from their heights. With bars 100 high the
  // top one runs from y -100 to 0 and the bottom one from 768 to 668; the deltas are signed so
  // that one fraction moves both.
  const float top = TopHeight(), bottom = BottomHeight();
  mTopEnd = LS50::TVec2(0, 0);
  mTopStart = LS50::TVec2(0, -top);
  mBottomEnd = LS50::TVec2(0, kScreenHeight - bottom);
  mBottomStart = LS50::TVec2(0, kScreenHeight);
  mCurTime = 0;
  mTopDelta = top;
  mBottomDelta = -bottom;
  PlaceBars(0);
  const LS50::TTexturePtr& texture = mBottomBar->GetTexture();
  mTextSize = texture ? LS50::TPoint(int(texture->GetWidth()), int(texture->GetHeight())) : LS50::TPoint(0, 0);
  mPosition = LS50::TVec2(mTopBar->mSpec.matrix.row[2].x, mTopBar->mSpec.matrix.row[2].y);
  mTextGraphic->SetSize(mTextSize.x, mTextSize.y);
  ResetText();
  mAvatar->mSpec.matrix.row[2] = LS50::TVec3(mPosition.x, mPosition.y, 1);
  mNextAvatar = "";
  mDeactived = false;
  bRestored = false;
  mState = kGoingOn;
}

void TWide_FX_Panel::DeInit() {
  mState = "DeInit";
  mTopBar->SetTexture(LS50::TTexturePtr());
  mBottomBar->SetTexture(LS50::TTexturePtr());
  mAvatar->SetTexture(LS50::TTexturePtr());
  mTopStart = mTopEnd = mBottomStart = mBottomEnd = LS50::TVec2(0, 0);
  mTopBar->mSpec.matrix.row[2].y = 0;
  mBottomBar->mSpec.matrix.row[2].y = 0;
  mState = kOffWait;
  mTextGraphic->SetText("");
  bUp = false;
}

// d is 0 off screen and 1 in place: with bars 100 high, 0.25 puts the top one at y -75 and the
// bottom one at 743.
void TWide_FX_Panel::PlaceBars(float d) {
  mTopBar->mSpec.matrix.row[2] = LS50::TVec3(mTopStart.x, mTopStart.y + d * mTopDelta, 1);
  mBottomBar->mSpec.matrix.row[2] = LS50::TVec3(mBottomStart.x, mBottomStart.y + d * mBottomDelta, 1);
}

bool TWide_FX_Panel::OnClick() {
  // A click counts only after the line has reached full alpha once; a press during the fade-in
  // changes nothing and returns false.
  if (!bClickWait || !mTextSeenOnce) return false;
  bClickWait = false;
  mTextSeenOnce = false;
  if (!bAutoContinue && mTask) mTask->ResumeScript(mScriptID);
  mState = kOnWait;
  mText_State = kAlphaDown;
  return true;
}

void TWide_FX_Panel::Update(float dt) {
  if (bAutoContinue) {
    // The time runs from SetText, so it includes the fade-in. A time of 0.2 is used up before the
    // half-second fade ends, and the line then goes at the first update after it was fully
    // visible.
    mAutoTime -= dt;
    if (mAutoTime < 0 && bClickWait && mTextSeenOnce) {
      mAutoTime = 1;
      bAutoContinue = bClickWait = mTextSeenOnce = false;
      mState = kOnWait;
      mText_State = kAlphaDown;
    }
  }
  if (mState == kGoingOn || mState == kGoingOff) {
    if (mState == kGoingOn) {
      mCurTime += dt;
      if (mCurTime / mDuration > 1) {
        mState = kOnWait;
        mCurTime = mDuration;
        PlaceBars(1);
      } else {
        PlaceBars(mCurTime / mDuration);
      }
    } else {
      mCurTime -= dt;
      if (mCurTime / mDuration < 0) {
        // After a restore the task has switched the panel on anew, which hid the display again; if
        // the saved state had mDeactived set, the display must be shown once more here.
        const bool showAgain = mDeactived && bRestored;
        DeInit();
        TWide_FX_Task* task = mTask;
        mCurTime = 0;
        mTask = nullptr;
        if (task) task->Detach();
        if (showAgain && mGui) mGui->ShowAfterCinematic();
      } else {
        PlaceBars(mCurTime / mDuration);
      }
    }
    mPosition = LS50::TVec2(mTopBar->mSpec.matrix.row[2].x, mTopBar->mSpec.matrix.row[2].y);
  }
  if (mState == kOnWait) UpdateText(dt);
  // A queued slide-out waits for NotSeen, forcing the fade on each update until then. During the
  // slide-in no text is up, so the bars turn round at once, and after 0.4 seconds in they need
  // about 0.4 seconds to leave.
  if (mNextPannelState == kGoingOff) {
    if (mText_State == kNotSeen) {
      mState = kGoingOff;
      mNextPannelState = "";
    } else {
      mText_State = kAlphaDown;
    }
  }
}

void TWide_FX_Panel::UpdateText(float dt) {
  if (mText_State == kAlphaUp) {
    mTextAlpha += kTextFadeSpeed * dt;
    if (mTextAlpha >= 1) {
      mText_State = kSeen;
      mTextAlpha = 1;
      mTextSeenOnce = true;
    }
  } else if (mText_State == kAlphaDown) {
    mTextAlpha -= kTextFadeSpeed * dt;
    if (mTextAlpha <= 0) {
      mText_State = kNotSeen;
      mTextAlpha = 0;
      if (mVoice) mVoice->Stop(0);
    }
  }
  if (mNextText.ByteLength() == 0 || mNextText == mTextGraphic->GetText()) return;
  // The new line replaces the old one only at alpha zero; until then the old one is sent into its
  // fade and mNextText stays waiting.
  if (mText_State != kNotSeen) {
    mText_State = kAlphaDown;
    return;
  }
  LS50::TTexturePtr portrait = Texture(mNextAvatar);
  mAvatar->SetTexture(portrait);
  if (portrait) {
    mTextGraphic->SetSize(928 - int(portrait->GetWidth()), kLineHeight);
  } else {
    mTextGraphic->SetSize(1024, kLineHeight);
  }
  mTextGraphic->SetText(mNextText);
  mText_State = kAlphaUp;
  mNextText = "";
  mNextAvatar = "";
  TSoundSystem* sound = TSoundSystem::Instance();
  mVoice = sound ? sound->PlaySoundIfFound(mVoiceName, false) : boost::shared_ptr<LS50::TSoundInstance>();
  // Told in the log: a missing voice file would go unnoticed; the line shows and waits all the same.
  if (!mVoice && mVoiceName.ByteLength() > 0)
    LS50::Trace(LS50::str::Printf("Dialogue: no voice '%s'; the line plays silently", mVoiceName.c_str()));
}

void TWide_FX_Panel::Draw() {
  if (mState == kOffWait || mState == "Init") return;
  const LS50::TDrawSpec identity(LS50::TVec2(0, 0), 1.0f, 1.0f, 0);
  mBottomBar->Draw(identity, -1);
  mTopBar->Draw(identity, -1);
  const bool portrait = bool(mAvatar->GetTexture());
  // Set before drawing: set after, a line's first frame would keep the last line's alignment.
  mTextGraphic->SetFlags(portrait ? 4 : 5);
  const LS50::TVec2 at = portrait ? LS50::TVec2(mPosition.x + 162, mPosition.y) : mPosition;
  mTextGraphic->Draw(at, kLineHeight, 1.0f, mTextAlpha, LS50::TTexturePtr());
  if (portrait) {
    mAvatar->mSpec.matrix.row[2] = LS50::TVec3(mPosition.x + 82, mPosition.y + 16, 1);
    mAvatar->mSpec.alpha = mTextAlpha;
    mAvatar->Draw(identity, -1);
  }
}

void TWide_FX_Panel::SaveState(TLuaTableWrapper* table) const {
  table->SetStr("mText", mTextGraphic->GetText());
  table->SetReal("mTextAlpha", mTextAlpha);
  table->SetStr("mNextText", mNextText);
  table->SetStr("mText_State", mText_State);
  table->SetStr("bClickWait", Bool(bClickWait));
  table->SetStr("mTextSeenOnce", Bool(mTextSeenOnce));
  table->SetInt("mScriptID", mScriptID);
  table->SetStr("mNextPannelState", mNextPannelState);
  table->SetReal("mCurTime", mCurTime);
  table->SetStr("mState", mState);
  table->SetInt("mDeactived", mDeactived ? 1 : 0);
  table->SetStr("mNextAvatar", mNextAvatar);
}

// Bar textures, end points and travel are not saved, so the panel must already be up through
// SetOn(true), as TWide_FX_Task::Resume arranges. The bar positions then follow from the saved
// clock: 1 second of a 1-second slide puts them fully in.
void TWide_FX_Panel::LoadState(const TLuaTableWrapper* table) {
  mTextGraphic->SetText(table->GetStr("mText"));
  mTextAlpha = table->GetReal("mTextAlpha", 0);
  mNextText = table->GetStr("mNextText");
  mText_State = table->GetStr("mText_State", kNotSeen);
  bClickWait = table->GetStr("bClickWait") == "true";
  mTextSeenOnce = table->GetStr("mTextSeenOnce") == "true";
  mScriptID = table->GetInt("mScriptID", 0);
  mNextPannelState = table->GetStr("mNextPannelState");
  mCurTime = table->GetReal("mCurTime", 0);
  mState = table->GetStr("mState", kOffWait);
  if (table->GetInt("mDeactived", 0) == 1) mDeactived = true;
  mNextAvatar = table->GetStr("mNextAvatar");
  PlaceBars(mDuration > 0 ? mCurTime / mDuration : 1);
  mPosition = LS50::TVec2(mTopBar->mSpec.matrix.row[2].x, mTopBar->mSpec.matrix.row[2].y);
  bRestored = true;
}
