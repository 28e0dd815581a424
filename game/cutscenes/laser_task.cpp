#include "cutscenes/laser_task.h"

#include <algorithm>

#include "scene/fx_sprite.h"
#include "widgets/overlay_cursor.h"
#include "scene/fx_scene.h"
#include "media/sound_system.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "tasks/task_chapter.h"
#include "base/lua_table_wrapper.h"
#include "scene/pic.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using LS50::str;

namespace {

const char kSpraySound[] = "ch6.laser_task.spray";
const char kParticle[] = "images/particles/laser.lua";

LS50::TModalWindow* TopModal() {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  return manager ? manager->GetTopModal() : nullptr;
}

}  // namespace

TLaserTask::~TLaserTask() {
  if (TFXScene* layer = Layer()) layer->RemoveParticle(SoundName());
  mBeams.clear();
  // The looping spray sound goes with the task: a paused loop left under
  // its name would hold its sound channel for the rest of the game.
  if (TSoundSystem* sound = TSoundSystem::GetExisting()) sound->KillPlayingSoundByName(SoundName(), 0);
}

TFXScene* TLaserTask::Layer() const {
  TChapter* chapter = TaskChapter(*this);
  return chapter && mScene.ByteLength() ? chapter->FindFxScene(mScene, str()) : nullptr;
}

void TLaserTask::SetupWindow() {
  bSpraying = bSolved = false;
  bRunning = true;
  bInScene = false;
  mSprayTime = 0;
  bSampleReady = false;
  mScene = mParams->GetStr("scene");
  mGlobalState = mParams->GetStr("globalstate");
  TChapter* chapter = TaskChapter(*this);
  mBeams.clear();
  const TLuaTableWrapper* names = mParams->FindChild("lasersprites");
  for (int i = 1; names; ++i) {
    const str name = names->GetStr(str::Printf("%d", i));
    if (name.ByteLength() == 0) break;
    TPic* pic = chapter ? chapter->FindPic(name) : nullptr;
    // A name without a picture is skipped: its null beam would crash the spray test.
    if (pic)
      mBeams.push_back(pic->GetSprite());
    else
      LS50::Trace(str::Printf("LaserTask: no beam picture '%s'", name.c_str()));
  }
  TFXScene* layer = Layer();
  // Without the scene there is no place for the particle: the task ends
  // instead of spraying into nothing.
  if (!layer) {
    LS50::Trace(str::Printf("LaserTask: the scene '%s' is not loaded; the task ends", mScene.c_str()));
    bRunning = false;
    return;
  }
  MakeWindow();
  layer->RemoveParticle(SoundName());
  // The spray runs on the scene's own particle task and clock, under the
  // scene's effects parent: moving the shared particle task onto this task's
  // clock would freeze every other shared effect whenever the game pauses.
  mParticle = layer->CreateParticle(SoundName(), kParticle, 0, 0, 106, false)->effect;
  SetActive(false);
  // One paused spray sound per task, however often it is set up.
  TSoundSystem* sound = TSoundSystem::Instance();
  sound->KillPlayingSoundByName(SoundName(), 0);
  sound->StartNamedSound(SoundName(), kSpraySound, true);
  sound->PauseSound(SoundName(), true);
}

void TLaserTask::Resume() {
  SetupWindow();
  bSolved = mParams->GetInt("mcheck", 0) == 1;
  if (bSolved) mSolvedTime = GetTime() - unsigned(mParams->GetInt("time_prog", 0));
}

void TLaserTask::SaveProgress() {
  mParams->SetInt("mcheck", bSolved ? 1 : 0);
  if (bSolved) mParams->SetInt("time_prog", int(GetTime() - mSolvedTime));
}

void TLaserTask::SetActive(bool active) {
  auto* effect = dynamic_cast<TFxSprite*>(mParticle.get());
  if (effect) effect->SetVariable("gActive", active ? "true" : "false");
}

bool TLaserTask::OnMouseDown(LS50::TPoint point) {
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  if (!cursor || !(cursor->GetItemInHand() == kSpray) || bSolved || !bInScene || !bRunning) return false;
  mPointer = LS50::TVec2(float(point.x), float(point.y));
  bSpraying = true;
  mSprayTime = kSampleMs;
  MoveParticle(point);
  SetActive(true);
  if (LS50::TModalWindow* top = TopModal()) top->AddMouseOverWindow(GetWindow());
  TSoundSystem::Instance()->PauseSound(SoundName(), false);
  return false;
}

bool TLaserTask::OnMouseMove(LS50::TPoint point) {
  if (!bSpraying) return false;
  MoveParticle(point);
  mPointer = LS50::TVec2(float(point.x), float(point.y));
  return false;
}

void TLaserTask::MoveParticle(LS50::TPoint point) {
  mParticlePosition = LS50::TVec2(float(point.x), float(point.y));
  // Mends a spray drawn away from the pointer: a position row ending in 0 drops the parent's offset.
  if (mParticle) mParticle->mSpec.matrix.row[2] = LS50::TVec3(mParticlePosition.x, mParticlePosition.y, 1);
}

void TLaserTask::StopSpray() {
  bSpraying = false;
  if (TSoundSystem* sound = TSoundSystem::GetExisting()) sound->PauseSound(SoundName(), true);
  SetActive(false);
  if (LS50::TModalWindow* top = TopModal()) top->RemoveMouseOverWindow(GetWindow());
}

bool TLaserTask::OnMouseUp(LS50::TPoint) {
  StopSpray();
  return false;
}

bool TLaserTask::OnMouseLeave() {
  StopSpray();
  return false;
}

void TLaserTask::Spray() {
  for (const auto& beam : mBeams) {
    const LS50::TTexturePtr& texture = beam->GetTexture();
    const int halfW = texture ? int(texture->GetWidth()) / 2 : 0, halfH = texture ? int(texture->GetHeight()) / 2 : 0;
    const float dx = mSprayPoint.x - beam->mSpec.matrix(2, 0) - float(halfW);
    const float dy = mSprayPoint.y - beam->mSpec.matrix(2, 1) - float(halfH);
    const float d2 = dx * dx + dy * dy;
    if (d2 < kReach * kReach)
      beam->mSpec.alpha = std::min(1.0f, beam->mSpec.alpha + (1 - d2 / kReach / kReach) * 0.25f);
  }
}

void TLaserTask::Fade(unsigned now) {
  const unsigned t = now - mSolvedTime;
  for (const auto& beam : mBeams) {
    if (t <= 499) {
      const float num = float(int(mSolvedTime) - int(now) + 500), den = float(int(mSolvedTime) - int(mLastTime) + 500);
      // Mends a division by zero and a negative alpha after a long step.
      beam->mSpec.alpha *= den > 0 ? std::max(0.0f, num / den) : 0.0f;
    } else if (t <= 999) {
      beam->mSpec.alpha = float(t - 500) / 500.0f;
    } else {
      beam->mSpec.alpha = 1;
      bRunning = false;
    }
  }
  // Also without any beam, whose loop above never ends the task.
  if (t >= 1000) bRunning = false;
}

bool TLaserTask::Animate() {
  if (!bRunning) return false;
  const unsigned clock = GetTime();
  if (!bTimerStarted) {
    mLastTime = mNow = clock;
    bTimerStarted = true;
  }
  TChapter* chapter = TaskChapter(*this);
  bInScene = chapter && chapter->GetCurrentSceneName() == mScene;
  if (bInScene && !bSolved) {
    mNow = clock;
    const unsigned elapsed = mNow - mLastTime;
    if (bSampleReady) Spray();
    bSampleReady = false;
    if (bSpraying) {
      mSprayTime += elapsed;
      if (mSprayTime > kSampleMs) {
        bSampleReady = true;
        mSprayPoint = mPointer;
        mSprayTime -= kSampleMs;
      }
    }
    bSolved = std::none_of(mBeams.begin(), mBeams.end(), [](const boost::shared_ptr<LS50::TSprite>& beam) {
      return beam->mSpec.alpha < 0.1f;
    });
    mLastTime = mSolvedTime = clock;
  }
  if (bSolved) {
    if (bSpraying) {
      SetActive(false);
      bSpraying = false;
      TSoundSystem::Instance()->PauseSound(SoundName(), true);
    }
    if (chapter) chapter->SetGlobalState(mGlobalState, "solved");
    Fade(clock);
  }
  return bRunning;
}
