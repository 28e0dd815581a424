/*
 * Slides a message panel in from above, holds it and slides it out again. Prepare builds the text
 * and sprites for both a new and a restored task; SetupWindow or Resume then sets the state. The
 * flags bDown, bWait, bUp and bClicked pick the phase in Animate, and a press during the wait
 * swaps the rest of it for one last second. Draw reads the position and alpha that Slide leaves.
 */
#include "cutscenes/message_task.h"

#include "cutscenes/text_flags.h"

#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "ui/text_graphic.h"

using LS50::str;

namespace {

const char* Bool(bool value) { return BoolToStr(value); }

bool ReadBool(const TLuaTableWrapper* params, const char* key, bool fallback) {
  return StrToBool(params->GetStr(key), fallback);
}

LS50::TSpritePtr CornerSprite(const LS50::TTexturePtr& texture) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(0, texture);
  sprite->mSpec.centre = LS50::TVec2(0, 0);
  sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  sprite->mSpec.matrix.row[2] = LS50::TVec3(0, 0, 1);
  return sprite;
}

}  // namespace

void TMessageTask::Prepare() {
  str label = mParams->GetStr("text");
  // The keys "1" and "2" stand in for a missing "text" and "dur".
  if (label.ByteLength() == 0) label = mParams->GetStr("1");
  mLabel = label;
  mMessage = DialogText(label);
  mDuration = mParams->GetReal("dur", mParams->GetReal("2", 0));
  mAvatar = mParams->GetStr("avatar");
  MakeWindow();
  mText.reset(new LS50::TTextGraphic);
  mText->Init(mMessage, 741, int(kHeight), 4, "fonts/times.mvec", 22, LS50::TColor(1, 1, 1, 1));
  mTextRect = mText->GetTextRect(1.0f);
  mPanel = CornerSprite(LS50::TTexture::Get("images/gui/game/tip_board"));
  // Without an avatar the sprite still exists, with no texture, so Draw needs no null test.
  mAvatarSprite = CornerSprite(mAvatar.ByteLength() > 0 ? TResourceManager::Instance()->GetTexture(mAvatar)
                                                        : LS50::TTexturePtr());
}

void TMessageTask::SetupWindow() {
  Prepare();
  mTimePassed = 0;
  mAlpha = 0;
  mParams->SetReal("time_passed", 0);
  mParams->SetReal("alpha", 0);
  mPanelPosition = LS50::TVec2(0, -kHeight);
  mParams->SetReal("pos_x", 0);
  mParams->SetReal("pos_y", -kHeight);
  bDown = true;
  bWait = bUp = bClicked = bFastKill = false;
}

void TMessageTask::Resume() {
  Prepare();
  // If none of the flags were saved, all three are true; Animate tests bDown first, so the message
  // plays from its slide down.
  bDown = ReadBool(mParams, "bool_down", true);
  bWait = ReadBool(mParams, "bool_wait", true);
  bUp = ReadBool(mParams, "bool_up", true);
  bClicked = ReadBool(mParams, "bool_mouse_down", false);
  mTimePassed = mParams->GetReal("time_passed", 0);
  mAlpha = mParams->GetReal("alpha", 0);
  mPanelPosition = LS50::TVec2(mParams->GetReal("pos_x", 0), mParams->GetReal("pos_y", 0));
  bFastKill = false;
}

void TMessageTask::SaveProgress() {
  mParams->SetStr("bool_down", Bool(bDown));
  mParams->SetStr("bool_wait", Bool(bWait));
  mParams->SetStr("bool_up", Bool(bUp));
  mParams->SetStr("bool_mouse_down", Bool(bClicked));
  mParams->SetStr("bool_fast_kill", Bool(bFastKill));
  mParams->SetReal("time_passed", mTimePassed);
  mParams->SetReal("alpha", mAlpha);
  mParams->SetReal("pos_x", mPanelPosition.x);
  mParams->SetReal("pos_y", mPanelPosition.y);
}

// Moves the panel one step and returns true once it arrives. Alpha follows the height, so halfway
// in it is 0.5; the last lines remove any overshoot from both.
bool TMessageTask::Slide(bool down, float dt) {
  float& y = mPanelPosition.y;
  y += (down ? kSpeed : -kSpeed) * dt;
  mAlpha = (y + kHeight) / kHeight;
  if (down ? y < 0 : y > -kHeight) return false;
  y = down ? 0 : -kHeight;
  mAlpha = down ? 1 : 0;
  return true;
}

bool TMessageTask::Animate() {
  float dt = 0;
  TakeStep(&dt);  // the first step takes the time and goes on with no time passed
  if (bFastKill) {
    // This step just changes the phase; the slide up starts at the next one, from wherever the
    // panel stands.
    bWait = bClicked = bDown = bFastKill = false;
    bUp = true;
  } else if (bDown) {
    if (Slide(true, dt)) {
      bDown = bClicked = false;
      bWait = true;
    }
  } else if (bWait) {
    mTimePassed += dt;
    if (mTimePassed >= mDuration) {
      bWait = bClicked = false;
      bUp = true;
    }
  } else if (bUp) {
    if (Slide(false, dt)) return false;
  } else if (bClicked) {
    mTimePassed += dt;
    if (mTimePassed >= 1.0f) {
      bUp = true;
      bClicked = false;
    }
  }
  return true;
}

bool TMessageTask::OnMouseDown(LS50::TPoint) {
  if (!bWait) return false;
  bDown = bWait = bUp = false;
  // The wait and the last second share this counter. With a duration of 10, a press at 3 seconds
  // starts the slide up at about 4.
  mTimePassed = 0;
  bClicked = true;
  return false;
}

void TMessageTask::Draw() {
  // The window half calls this in the 2D state only.
  const LS50::TVec2& p = mPanelPosition;
  const LS50::TDrawSpec plain(LS50::TVec2(0, 0), 1.0f, 1.0f, 0);
  mPanel->mSpec.matrix.row[2] = LS50::TVec3(p.x, p.y, 1);
  mPanel->mSpec.alpha = mAlpha;
  mPanel->Draw(plain, -1);
  // An avatar pushes the text 62 to the right.
  const float textX = p.x + (mAvatar.ByteLength() > 0 ? 283 : 221);
  mText->Draw(LS50::TVec2(textX, p.y), int(kHeight), 1.0f, mAlpha, LS50::TTexturePtr());
  mAvatarSprite->mSpec.matrix.row[2] = LS50::TVec3(p.x + mTextRect.left + 204, p.y + 11, 1);
  mAvatarSprite->Draw(plain, -1);
}
