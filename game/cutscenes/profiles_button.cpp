/*
 * Moves the greeting sign by elapsed time: each step turns the milliseconds since the last one
 * into changes of angle and position, clamps them and writes them into the sign's matrix. Start
 * builds the sign in its hidden or its rest pose. Animate then runs the entry until all three
 * values reach rest, and only after that lets the menu's state choose between leaving, tilting and
 * falling back. The text is rewritten when the hover state flips or the player's name changes, not
 * at each step.
 */
#include "cutscenes/profiles_button.h"

#include <algorithm>

#include "base/settings.h"
#include "core/files/string_table.h"
#include "core/services/platform.h"
#include "tasks/mm_task_manager.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"

using LS50::str;

namespace {
const float kPi = 3.14159265f;
const float kAngularSpeed = -0.5609987f;  // pi/10 to -pi/40 in 0.7 s
const float kVerticalSpeed = 257.14285f;  // y -217 to -37 in 0.7 s
const float kHorizontalSpeed = -285.71429f;  // x 1276 to 1076 in 0.7 s
// The tilt from -pi/40 to -pi/100 covers 0.015 pi, so at pi/6 a second it takes 0.09 s.
const float kHoverSpeed = kPi / 6;
const float kRestAngle = -kPi / 40, kHiddenAngle = kPi / 10, kHoverAngle = -kPi / 100;
const float kRestX = 1076, kRestY = -37, kHiddenX = 1276, kHiddenY = -217;

str CurrentUserName() {
  TSettings* settings = TSettings::Instance();
  return settings ? settings->GetCurrentUserName() : str();
}
}  // namespace

LS50::TVec2 TProfilesButton::GetPosition() const {
  return mSign ? mSign->mSpec.matrix.GetPosition() : LS50::TVec2(0, 0);
}

str TProfilesButton::MenuState() const {
  // Without a menu the answer is "stop", which leads Animate to its last branch, the rest pose.
  return mMenuOwner && mMenuOwner->mMenu ? mMenuOwner->mMenu->GetGlobalState("mm.profiles_button.state", "stop")
                                         : str("stop");
}

void TProfilesButton::Rotate() {
  // Only the first two rows are replaced; the third holds the position and must survive a turn.
  const LS50::TMat3 rotation = LS50::RotationMatrix(mAngle);
  mSign->mSpec.matrix.row[0] = rotation.row[0];
  mSign->mSpec.matrix.row[1] = rotation.row[1];
}

void TProfilesButton::Greet(const char* label) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  // Without a platform or string table the sign shows the bare name. Greet reads mShownName, so
  // callers set that first.
  LS50::TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  mSign->SetText(strings ? strings->GetString(label, mShownName) : mShownName);
}

void TProfilesButton::Start() {
  mAngle = kHiddenAngle;
  mCurrentTime = mLastTime = GetTime();
  mLayer = mParams ? mParams->GetInt("layer", 0) : 0;
  // Without parameters the sign swings in; an "appear" other than 1 puts it at rest at once.
  bAppearing = !mParams || mParams->GetInt("appear", 1) == 1;
  bDisappear = mParams && mParams->GetInt("disappear", 0) == 1;
  mSign = LS50::TTextSprite::Create(160, 80, 0, "fonts/georgia.mvec", 16,
                                    LS50::TColor(0.19607843f, 0.19607843f, 0.19607843f, 1), mLayer);
  mSign->mSpec.flags = 8;
  mSign->mSpec.centre = LS50::TVec2(318, 90);
  mSign->SetAnchor(LS50::TVec2(280, -67));
  mSign->SetTexture(TResourceManager::Instance()->GetTexture("name.tex"));
  mAngle = bAppearing ? kHiddenAngle : kRestAngle;
  Rotate();
  mSign->mSpec.matrix.SetPosition(bAppearing ? LS50::TVec2(kHiddenX, kHiddenY) : LS50::TVec2(kRestX, kRestY));
  mShownName = CurrentUserName();
  mHoverState = "not_select";
  Greet("welcome");
  if (mMenuOwner && mMenuOwner->mMenu)
    if (LS50::TSpritePtr root = mMenuOwner->mMenu->GetRootSprite()) root->AddChild(mSign, false);
}

bool TProfilesButton::Animate() {
  if (!mSign) return true;
  mCurrentTime = GetTime();
  const float dt = static_cast<float>(mCurrentTime - mLastTime) / 1000.0f;
  mLastTime = mCurrentTime;
  LS50::TVec2 position = mSign->mSpec.matrix.GetPosition();
  // The menu is not asked during the entry, so a "select" or "disappear" takes effect only once
  // the sign has arrived.
  const str state = bAppearing ? str() : MenuState();
  if (bAppearing) {
    // The clamps land exactly on the rest constants, which is why the equality test below can end
    // the entry. A step of 0.1 s from the hidden pose moves y from -217 to about -191.3 and x from
    // 1276 to about 1247.4.
    mAngle = std::max(kRestAngle, mAngle + dt * kAngularSpeed);
    position.y = std::min(kRestY, position.y + dt * kVerticalSpeed);
    position.x = std::max(kRestX, position.x + dt * kHorizontalSpeed);
    Rotate();
    if (mAngle == kRestAngle && position.y == kRestY && position.x == kRestX) bAppearing = false;
  } else if (state == "disappear") {
    // The entry speeds are subtracted here, so the same path runs backwards and the bounds swap
    // between min and max.
    mAngle = std::min(kHiddenAngle, mAngle - dt * kAngularSpeed);
    position.y = std::max(kHiddenY, position.y - dt * kVerticalSpeed);
    position.x = std::min(kHiddenX, position.x - dt * kHorizontalSpeed);
    Rotate();
    if (mAngle == kHiddenAngle && position.y == kHiddenY && position.x == kHiddenX) bDisappear = false;
  } else if (state == "select") {
    if (mHoverState == "not_select_first" || mHoverState == "not_select") mHoverState = "select_first";
    // "select_first" lasts only within this call: it makes the text change once, on the step where
    // the hover begins.
    if (mHoverState == "select_first") {
      mShownName = CurrentUserName();
      Greet("welcome_underline");
      mHoverState = "select";
    }
    if (mAngle < 0) {
      mAngle = std::min(kHoverAngle, mAngle + dt * kHoverSpeed);
      Rotate();
    }
  } else {
    if (mHoverState == "select_first" || mHoverState == "select") mHoverState = "not_select_first";
    if (mHoverState == "not_select_first") {
      mShownName = CurrentUserName();
      Greet("welcome");
      mHoverState = "not_select";
    }
    if (mAngle > kRestAngle) {
      mAngle = std::max(kRestAngle, mAngle - dt * kHoverSpeed);
      Rotate();
    }
  }
  mSign->mSpec.matrix.SetPosition(position);
  const str name = CurrentUserName();
  // Catches a change of player that comes without a hover change.
  if (name != mShownName) {
    mShownName = name;
    Greet("welcome");
  }
  return true;
}
