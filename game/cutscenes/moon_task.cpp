/*
 * Runs the moon of a game scene or of the main menu. Start reads the table and makes the sprites
 * and a window for clicks; Animate then advances the angle, polls the view state and, on a change,
 * fades the cover with the old picture off the moon, which already has the new one. FxScene and
 * GetState settle which of the two owners is asked. The destructor takes down the window and, for
 * a game moon, the FX sprites.
 */
#include "cutscenes/moon_task.h"

#include <cmath>
#include <cstdlib>

#include "base/script_messages.h"
#include "base/settings.h"
#include "core/services/prefs_db.h"
#include "scene/fx_scene.h"
#include "tasks/mm_task_manager.h"
#include "cutscenes/task_window.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "scene/pic.h"
#include "scene/scripts_manager.h"
#include "render/animated_sprite.h"
#include "render/draw_spec.h"
#include "tasks/sprite_task_util.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using LS50::str;

namespace {

const int kAnimatedView = 20;
const char* const kViewKey = "moon.view.state";
const char* const kMessages[] = {"moon.message.1", "moon.message.2", "moon.message.3"};

str ViewTexture(int view) { return str::Printf("moon%i.tex", view); }

LS50::TSpritePtr EmptySprite() { return LS50::TSprite::Create(0, LS50::TTexturePtr()); }

}  // namespace

TMoonTask::~TMoonTask() {
  // The window was given a pointer to this task, so it is told that the task is gone before it is
  // taken down.
  if (mWindow) {
    mWindow->TaskGone();
    TakeDownTaskWindow(mWindow);
    mWindow = nullptr;
  }
  const float a0 = mParams ? mParams->GetReal("ang", 6.28f) : 6.28f;
  const LS50::TVec2 rest(mX + mR * std::sin(a0), mY + mR / 2 * std::cos(a0));
  for (const LS50::TSpritePtr& sprite : {mMoon, mCover})
    if (sprite) TaskUtil::SetPosition(*sprite, rest);
  if (!IsMenuMoon()) {
    if (TFXScene* fx = FxScene()) {
      fx->RemoveSprite(mName);
      fx->RemoveSprite(mName + "f");
    }
  }
}

// Angles are in radians and y grows downward: with r 100 about (500, 300), angle 0 gives (600,
// 300) and 1.57 about (500, 400).
LS50::TVec2 TMoonTask::ArcPoint(float a) const { return LS50::TVec2(mX + mR * std::cos(a), mY + mR * std::sin(a)); }

TFXScene* TMoonTask::FxScene() const {
  if (IsMenuMoon()) return mMenuOwner->mMenu ? mMenuOwner->mMenu->GetMenuFxScene() : nullptr;
  return mOwner && mOwner->mChapter ? mOwner->mChapter->FindFxScene(mScene, str()) : nullptr;
}

str TMoonTask::GetState(const str& key, const str& def) const {
  if (IsMenuMoon()) return mMenuOwner->mMenu ? mMenuOwner->mMenu->GetGlobalState(key, def) : def;
  return mOwner && mOwner->mChapter ? mOwner->mChapter->GetGlobalState(key, def) : def;
}

// The state is text; missing or not numeric, it gives view 0.
int TMoonTask::ReadView() const { return std::atoi(GetState(kViewKey, "0").c_str()); }

void TMoonTask::StoreView() const {
  TSettings* settings = TSettings::Instance();
  LS50::TPrefsDB* prefs = settings ? settings->GetPrefs() : nullptr;
  if (!prefs) return;
  // Stored under the current user, or under -1 when none is recorded.
  prefs->SetInt("moonvew", mView, prefs->GetInt("curuser", -1, LS50::TPrefsDB::kGlobal), false);
  TSettings::SaveAndSign();
}

void TMoonTask::MakeStillMoon(TFXScene* fx) {
  const LS50::TVec2 at = ArcPoint(mAng);
  if (fx) {
    fx->CreateSprite(mName, ViewTexture(mView), at.x, at.y, 1.0f, mLayer, true, false);
    fx->CreateSprite(mName + "f", ViewTexture(mView), at.x, at.y, 1.0f, mLayer, true, false);
    mMoon = fx->GetSprite(mName);
    mCover = fx->GetSprite(mName + "f");
  }
  // Mends a crash on every step without the scene: two empty sprites that hang nowhere stand in.
  if (!mMoon) mMoon = EmptySprite();
  if (!mCover) mCover = EmptySprite();
  mCover->SetVisible(false);
  // One layer above the moon, so that once visible the cover hides the new picture until it has
  // faded.
  mCover->SetLayer(mMoon->GetLayer() + 1, false);
}

void TMoonTask::AddMenuPic() {
  if (mMenuOwner->mMenu) mMenuOwner->mMenu->AddMenuPic(new TPic(mName, mMoon, true));
}

// Also serves as Resume, so a resumed moon begins again at its first angle. Without "ang" and
// "destang" a left-going moon runs from 6.28 down to 0, the other from 0 up to 6.28.
void TMoonTask::Start() {
  mMessageIndex = 0;
  mR = mParams->GetReal("r", 0);
  mX = mParams->GetReal("x", 0);
  mY = mParams->GetReal("y", 0);
  mSpeed = mParams->GetReal("speed", 1);
  bLoop = mParams->GetReal("loop", 0) == 1;
  bLeft = mParams->GetReal("left", 0) == 1;
  mAng = mParams->GetReal("ang", bLeft ? 6.28f : 0.0f);
  mDestAng = mParams->GetReal("destang", bLeft ? 0.0f : 6.28f);
  mName = mParams->GetStr("name");
  mLayer = static_cast<int>(mParams->GetReal("layer", 1));
  mScene = mParams->GetStr("scene");
  if (mScene.ByteLength() == 0) mScene = GetLocation();
  mView = ReadView();
  TFXScene* fx = FxScene();
  if (!IsMenuMoon()) {
    MakeStillMoon(fx);
    StoreView();
  } else if (mView == kAnimatedView) {
    const LS50::TVec2 at = ArcPoint(mAng);
    if (fx) {
      fx->CreateAnimatedSprite(mName, "moon_ani.tex", at.x, at.y, 1.0f, mLayer, false);
      mAnimated = fx->GetAnimatedSprite(mName);
    }
    if (mAnimated) mAnimated->PlayAnimation("main");
    mMoon = EmptySprite();
    mCover = EmptySprite();
  } else {
    MakeStillMoon(fx);
    AddMenuPic();
  }
  bFading = false;
  SetSuspend(true);
  LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
  LS50::TModalWindow* top = windows ? windows->GetTopModal() : nullptr;
  // A repeated set-up keeps its one window: a second would take the clicks twice.
  if (top && !mWindow) {
    mWindow = new TMoonWindow(this);
    mWindow->SetName("moon");
    mWindow->SetPosition(0, 0);
    mWindow->SetSize(1024, 768);
    top->AddChild(mWindow, true);
  }
}

bool TMoonTask::Animate() {
  mNow = GetTime();
  // The first step just stamps the time; measured from 0, dt could throw the angle far along the
  // arc.
  if (!bStarted) {
    mLastTime = mNow;
    bStarted = true;
    return true;
  }
  const float dt = static_cast<float>(mNow - mLastTime) / 1000.0f;
  mAng += bLeft ? -dt * mSpeed : dt * mSpeed;
  mPreviousView = mView;
  mView = ReadView();
  if (mView != mPreviousView) {
    mMoon->SetTexture(TResourceManager::Instance()->GetTexture(ViewTexture(mView)));
    StoreView();
    mCover->SetVisible(true);
    bFading = true;
    // Beside the animated moon, mMoon and mCover were empty sprites, so real ones are made here
    // with the new view. The new cover starts hidden, so this change shows no cross-fade.
    if (mPreviousView == kAnimatedView && IsMenuMoon()) {
      TFXScene* fx = FxScene();
      if (mAnimated) {
        if (LS50::TSprite* parent = mAnimated->GetParent()) parent->RemoveChild(mAnimated);
        mAnimated.reset();
      }
      mMoon.reset();
      mCover.reset();
      if (fx) fx->RemoveAnimatedSprite(mName);
      MakeStillMoon(fx);
      AddMenuPic();
    }
  }
  if (bFading) {
    // From alpha 1 the cover takes about 2 seconds to fade in the game and 0.67 in the menu. Once
    // below 0 it is hidden, given the current picture and set back to 1, ready for the next
    // change.
    if (mCover->mSpec.alpha >= 0) {
      mCover->mSpec.alpha -= dt * (IsMenuMoon() ? 1.5f : 0.5f);
    } else {
      bFading = false;
      mCover->SetVisible(false);
      mMoon->SetVisible(true);
      mCover->SetTexture(TResourceManager::Instance()->GetTexture(ViewTexture(mView)));
      mCover->mSpec.alpha = 1.0f;
    }
  }
  // The test follows the direction of travel. This holds for a menu moon too: its angle runs on
  // although its sprites are not moved.
  if ((!bLeft && mAng >= mDestAng) || (bLeft && mAng <= mDestAng)) {
    if (!bLoop) return false;
    mAng = mParams->GetReal("ang", bLeft ? 6.28f : 0.0f);
    return true;
  }
  if (!IsMenuMoon()) {
    const LS50::TVec2 at = ArcPoint(mAng);
    TaskUtil::SetPosition(*mMoon, at);
    TaskUtil::SetPosition(*mCover, at);
  }
  mLastTime = mNow;
  return true;
}

bool TMoonTask::OnMouseDown(LS50::TPoint point) {
  if (!mOwner || !mOwner->mChapter) return false;
  TTaskSceneHost* chapter = mOwner->mChapter;
  // A message needs the player in the moon's own scene, no zoom open there and the state set to
  // exactly "true".
  if (GetLocation() != mScene) return false;
  if (chapter->GetOpenZoomName(mScene).ByteLength() > 0) return false;
  if (chapter->GetGlobalState("moon.messages.run", "") != "true") return false;
  const LS50::TDrawSpec plain(LS50::TVec2(0, 0), 1.0f, 1.0f, 0);
  if (!mMoon->HitTest(point, plain, 200, 10) && !mCover->HitTest(point, plain, 200, 10)) return false;
  auto* table = new TLuaTableWrapper;
  table->SetStr("text", kMessages[mMessageIndex]);
  table->SetReal("dur", 3.0);
  // At once: a message posted now would go to the layer the click gave
  // the focus to, not to the gameplay window.
  if (auto* scripts = dynamic_cast<TScriptsManager*>(mOwner->mScripts))
    scripts->RunScriptWithParams("Overlay_Message", table);
  else
    PostDefaultScript("Overlay_Message", table);
  // Moves on just when a message was sent: 0, 1, 2, then 0 again.
  mMessageIndex = (mMessageIndex + 1) % 3;
  return true;
}
