#include "scene/fx_sprite.h"

#include "core/services/platform.h"

namespace {
TFxSpriteAnimTask* gSharedFxTask = nullptr;
}  // namespace

TFxSpritePtr TFxSprite::Create(int layer, const LS50::str& name, TFxSpriteAnimTask* task) {
  TFxSpritePtr sprite(new TFxSprite(layer));
  sprite->BindLua();
  if (name.ByteLength() > 0) sprite->Load(name, task, true);
  return sprite;
}

TFxSprite::TFxSprite(int layer)
    : LS50::TSprite(layer), mRenderer(new LS50::T2dParticleRenderer2), mSystem(mRenderer.get()) {}

TFxSprite::~TFxSprite() = default;

bool TFxSprite::Load(const LS50::str& name, TFxSpriteAnimTask* task, bool reset) {
  if (reset) {
    mDrawn = false;
    mSystem.InitScript();
    // Mends: a fresh Lua state had lost "CreateFx" and "gParent", and a
    // reloaded description that called them failed.
    BindLua();
  }
  if (name.ByteLength() == 0) return true;
  mSystem.AddFunction("dLocus", &mLocus);
  mSystem.AddFunction("dUp", &mUp);
  // The description's own run has the budget of a step. Mends: a
  // description that never ends (or reads files) hung or reached the disk.
  GuardLua();
  // The system's own log line says why.
  if (!mSystem.Load(name)) return false;
  mName = name;
  LockLua();
  if (!task) task = GetFxSpriteAnimTask();
  if (task) task->AddSprite(boost::static_pointer_cast<TFxSprite>(shared_from_this()));
  return true;
}

void TFxSprite::Update(int ms) {
  if (!mDrawn) return;
  ArmBudget();
  mSystem.Update(ms);
}

void TFxSprite::Draw(const LS50::TDrawSpec& parentSpec, int depth) {
  if (!mVisible) return;
  LS50::TDrawSpec combined = mSpec.GetRelative(parentSpec);
  mLocus.mValue = LS50::TVec2(mSpec.matrix.row[2].x, mSpec.matrix.row[2].y);
  mUp.mValue = LS50::TVec2(combined.matrix.row[1].x, -combined.matrix.row[1].y);
  combined.matrix.row[2].x += 1.0f;
  mDrawn = true;
  auto it = mChildren.Begin();
  const auto end = mChildren.End();
  if (depth != 0)
    for (; it != end && (*it)->GetLayer() < 0; ++it) (*it)->Draw(combined, depth - 1);
  if (mTexture) DrawSelf(combined);
  mParentPosition = parentSpec.matrix.row[2];
  mRenderer->mSpec = parentSpec;
  mSystem.Render(mParentPosition);
  if (depth != 0)
    for (; it != end; ++it) (*it)->Draw(combined, depth - 1);
}

TFxSpriteAnimTask::TFxSpriteAnimTask(bool keepAlive) : mLastTick(GetTime()), bKeepAlive(keepAlive) {}

TFxSpriteAnimTask::~TFxSpriteAnimTask() {
  if (gSharedFxTask == this) gSharedFxTask = nullptr;
}

bool TFxSpriteAnimTask::Animate() {
  const unsigned now = GetTime();
  const int steps = std::min(static_cast<int>((now - mLastTick) / kStepMs), kMaxSteps);
  for (auto it = mSprites.begin(); it != mSprites.end();) {
    TFxSpritePtr sprite = it->lock();
    if (!sprite || sprite->GetSystem().IsDone()) {
      it = mSprites.erase(it);
      continue;
    }
    for (int i = 0; i < steps; ++i) sprite->Update(kStepMs);
    ++it;
  }
  mLastTick = now;
  return bKeepAlive || !mSprites.empty();
}

TFxSpriteAnimTask* GetFxSpriteAnimTask() {
  if (gSharedFxTask) return gSharedFxTask;
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  if (!platform) return nullptr;
  TFxSpriteAnimTask* task = new TFxSpriteAnimTask(false);
  if (!platform->AddTask(task)) {
    delete task;
    return nullptr;
  }
  task->SetTimer(13, LS50::TAnimTask::kRelative);
  gSharedFxTask = task;
  return task;
}

void RemoveFxSpriteTask() {
  // None made yet: nothing to make only to delete it.
  TFxSpriteAnimTask* task = gSharedFxTask;
  if (!task) return;
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->RemoveTask(task);
  // Deleted even when the list no longer held it: nothing else owns it, so it would leak.
  delete task;
}
