/*
 * Runs two pointer-driven tasks. The first reads its area, names and states from the task
 * parameters in SetUp; each pass of Animate then either advances a dissolve or follows the
 * flashlight switch, tests the pointer against the area and calls Destroy on a hit. A global state
 * of the chapter makes the hit count once, and SaveProgress writes back the states that SetUp
 * reads on a restore. The second task keeps one sprite under the pointer, so its Start must come
 * before Animate or SetSpotVisible.
 */
#include "cutscenes/darkness_tasks.h"

#include <algorithm>

#include "widgets/overlay_cursor.h"
#include "scene/fx_screen.h"
#include "scene/fx_scene.h"
#include "gui/gui.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "tasks/task_chapter.h"
#include "scene/gameplay_window.h"
#include "base/lua_table_wrapper.h"
#include "scene/pic.h"
#include "render/sprite.h"
#include "media/resource_manager.h"
#include "tasks/task_manager.h"

using LS50::str;

namespace {

const char kCloud[] = "images/particles/darkness.lua";
const char kCloudFx[] = "images/particles/darkness_fx.lua";
const char kDissolve[] = "images/particles/darkness2.lua";

LS50::TPoint Pointer() {
  const OverlayCursor* cursor = OverlayCursor::GetExisting();
  return cursor ? LS50::TPoint(cursor->GetX(), cursor->GetY()) : LS50::TPoint(0, 0);
}

// The table's text under key, or its positional entry when that is empty.
str TextOr(const TLuaTableWrapper* params, const char* key, int position) {
  str text = params->GetStr(key);
  return text.ByteLength() ? text : params->GetStr(str::Printf("%d", position));
}

float Entry(const TLuaTableWrapper* params, const char* table, int index) {
  const TLuaTableWrapper* child = params->FindChild(table);
  return child ? child->GetReal(str::Printf("%d", index), 0) : 0;
}

}  // namespace

TFXScene* TDarkness_Destroyer::Layer() const {
  TChapter* chapter = TaskChapter(*this);
  return chapter ? chapter->FindFxScene(mScene, str()) : nullptr;
}

str TDarkness_Destroyer::StateKey() const { return str::Printf("%s.darkness_controll.state", mParticleName.c_str()); }

void TDarkness_Destroyer::SetUp(bool restoring) {
  bEasy = mParams->GetInt("easy", 0) == 1;
  bDissolving = false;
  mScene = TextOr(mParams, "scene", 2);
  mParticleName = TextOr(mParams, "particle_name", 3);
  const str picName = TextOr(mParams, "pic_name", 4);
  mDarknessState = mParams->GetInt("mDarknessState", kRising);
  mLightState = mParams->GetInt("mLightState", kLightNone);
  // The level itself is not saved but rebuilt from the state: 0 when rising or gone, 1 when full
  // or falling. A restore in mid-rise therefore starts again from 0.
  mLevel = mDarknessState == kRising ? 0.0f : mDarknessState == kGone ? 0.0f : 1.0f;
  TChapter* chapter = TaskChapter(*this);
  if (bEasy) {
    mCenterX = Entry(mParams, "center", 1);
    mCenterY = Entry(mParams, "center", 2);
    // The area has a fixed size and reaches further left than right of the centre: a centre of
    // (400, 300) gives 235, 277, 485, 327.
    mRect = LS50::TRect(int(mCenterX - 165), int(mCenterY - 23), int(mCenterX + 85), int(mCenterY + 27));
    mTimer = mParams->GetReal("timer", 0);
    TPic* pic = chapter ? chapter->FindPic(picName) : nullptr;
    mPic = pic ? pic->GetSprite() : boost::shared_ptr<LS50::TSprite>();
    TFXScene* layer = Layer();
    // A game saved while the cloud dissolved: the darkness is already off,
    // so the dissolve goes on from the saved time instead of bringing the
    // cloud back for good.
    const bool cleared = chapter && chapter->GetGlobalState(StateKey(), "no") == "off";
    // Destroy leaves the light state at reached, and a dissolving pass of Animate returns before
    // it could change that, so this state together with the "off" flag marks a dissolve that was
    // cut short.
    if (restoring && cleared && (mLightState == 1 || mLightState == kLightReached)) {
      if (layer) {
        layer->RemoveParticle(mParticleName + "1");
        layer->RemoveParticle(mParticleName + "2");
        layer->CreateParticle(mParticleName + "3", kDissolve, mCenterX, mCenterY, 40, true);
      }
      // Matches the fade in Animate, which takes 0.25 a second from a full picture: a saved timer
      // of 1 gives 0.75.
      if (mPic) mPic->mSpec.alpha = std::max(0.0f, 1 - mTimer / kDissolveSeconds);
      bDissolving = true;
      LS50::Trace(str::Printf("Darkness_Destroyer: %s dissolves on from %.2f s", mParticleName.c_str(), mTimer));
    } else if (layer) {
      layer->CreateParticle(mParticleName + "1", kCloud, mCenterX, mCenterY, 40, true);
      layer->CreateParticle(mParticleName + "2", kCloudFx, mCenterX, mCenterY, 41, true);
    }
  } else {
    mRect = LS50::TRect(int(Entry(mParams, "rect", 1)), int(Entry(mParams, "rect", 2)), int(Entry(mParams, "rect", 3)),
                        int(Entry(mParams, "rect", 4)));
  }
}

void TDarkness_Destroyer::SaveProgress() {
  mParams->SetInt("mDarknessState", mDarknessState);
  mParams->SetInt("mLightState", mLightState);
  mParams->SetReal("timer", mTimer);
}

void TDarkness_Destroyer::SetFlash(bool on) {
  mLightState = on ? kLightSearching : kLightOff;
  bFlashOn = on;
}

// Only a difference from bFlashOn touches the light state, so a reached state is not set back to
// searching on each pass while the switch stays on. With no owner, window or GUI the flashlight
// counts as off.
void TDarkness_Destroyer::FollowFlashlight() {
  TGameplayWindow* window = mOwner ? mOwner->mGamewindow : nullptr;
  TGui* gui = window ? window->GetGui() : nullptr;
  const bool on = gui && gui->IsFonarikOn();
  if (on && !bFlashOn) {
    mLightState = kLightSearching;
    bFlashOn = true;
  } else if (!on && bFlashOn) {
    mLightState = kLightOff;
    bFlashOn = false;
  }
}

// At the rate of 1 a full rise or fall takes one second. The clamp at either end also moves the
// state on, so the level stays within 0 to 1.
void TDarkness_Destroyer::StepLevel(float dt) {
  if (mDarknessState == kRising) {
    mLevel += dt * mLevelRate;
    if (mLevel >= 1) {
      mLevel = 1;
      mDarknessState = kFull;
    }
  } else if (mDarknessState == kFalling) {
    mLevel -= dt * mLevelRate;
    if (mLevel <= 0) {
      mLevel = 0;
      mDarknessState = kGone;
    }
  }
}

void TDarkness_Destroyer::Destroy() {
  mLightState = kLightReached;
  TChapter* chapter = TaskChapter(*this);
  // Only the first hit gets past this point, since the state is "off" afterwards; without a
  // chapter nothing is recorded. The light state above changes in either case.
  if (!chapter || !(chapter->GetGlobalState(StateKey(), "no") == "no")) return;
  chapter->SetGlobalState(StateKey(), "off");
  if (!bEasy) {
    bAlive = false;
    return;
  }
  if (TFXScene* layer = Layer()) {
    layer->CreateParticle(mParticleName + "3", kDissolve, mCenterX, mCenterY, 40, true);
    layer->RemoveParticle(mParticleName + "1");
    layer->RemoveParticle(mParticleName + "2");
  }
  bDissolving = true;
}

bool TDarkness_Destroyer::Animate() {
  mNow = GetTime();
  const float dt = static_cast<float>(mNow - mLastTime) / 1000.0f;
  mLastTime = mNow;
  // mLastTime starts at 0, so the first dt spans the whole clock value; this pass only records the
  // time and drops that dt.
  if (!bStarted) {
    bStarted = true;
    return true;
  }
  if (bDissolving) {
    mTimer += dt;
    // Held at 0: a long frame would leave a negative alpha for the saved picture.
    if (mPic) mPic->mSpec.alpha = std::max(0.0f, mPic->mSpec.alpha - dt * 0.25f);
    if (mTimer >= kDissolveSeconds) {
      bAlive = false;
      if (TFXScene* layer = Layer()) layer->RemoveParticle(mParticleName + "3");
      bDissolving = false;
      mTimer = 0;
    }
    mParams->SetReal("timer", mTimer);
    return bAlive;
  }
  FollowFlashlight();
  TChapter* chapter = TaskChapter(*this);
  if (chapter && chapter->GetCurrentSceneName() == mScene) {
    if (!mRect.Contains(Pointer())) {
      // Leaving the area rearms the light, so the pointer must come back in before Destroy is
      // called again.
      if (mLightState == 1 || mLightState == kLightReached) mLightState = kLightSearching;
    } else if (mLightState == 3 || mLightState == kLightSearching) {
      Destroy();
    }
  }
  StepLevel(dt);
  return bAlive;
}

// A task that never started, or that found no screen in Start, has nothing to detach.
TFlash_Darkness::~TFlash_Darkness() {
  if (mParent && mSpot) mParent->RemoveChild(mSpot);
}

void TFlash_Darkness::Start() {
  // Without a game owner the spot hangs nowhere.
  TFX_Screen* screen = !mOwner               ? nullptr
                       : mOwner->mGamewindow ? mOwner->mGamewindow->GetFxGameScreen()
                                             : TGameElements::Instance()->mFxGameScreen;
  mParent = screen ? screen->GetHolder() : boost::shared_ptr<LS50::TSprite>();
  mSpot = LS50::TSprite::Create(600, TResourceManager::Instance()->GetTexture("gui.flash_light_spot"));
  const LS50::TPoint p = Pointer();
  // Row 2 of the matrix holds the translation, so writing it moves the sprite.
  mSpot->mSpec.matrix.row[2] = LS50::TVec3(float(p.x), float(p.y), 1);
  mSpot->mSpec.blendMode = 0;
  mSpot->SetVisible(false);
  if (mParent) mParent->AddChild(mSpot, false);
}

bool TFlash_Darkness::Animate() {
  const LS50::TPoint p = Pointer();
  mSpot->mSpec.matrix.row[2] = LS50::TVec3(float(p.x), float(p.y), 1);
  return true;
}

void TFlash_Darkness::SetSpotVisible(bool visible) { mSpot->SetVisible(visible); }
