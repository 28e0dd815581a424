#include "puzzles/puzzle.h"

#include <cstdlib>

#include "core/services/platform.h"
#include "play/chapter.h"
#include "play/resource_manager.h"
#include "puzzles/puzzle_host.h"
#include "render/draw_spec.h"
#include "render/renderer.h"

TPuzzle::TPuzzle() : mRefreshTask(new TTextureRefreshTask(this)), mRoot(LS50::TSprite::Create(0, LS50::TTexturePtr())) {
  SetName("TPuzzle");
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->AddTextureRefreshTask(mRefreshTask);
}

TPuzzle::~TPuzzle() {
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->RemoveTextureRefreshTask(mRefreshTask);
  delete mRefreshTask;
  mRoot.reset();
}

void TPuzzle::Draw() {
  LS50::T2dDrawGuard guard;
  if (!guard.IsActive()) return;
  mRoot->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1, 1, 0), -1);
}

void TPuzzle::SetAlpha(float alpha) { mRoot->mSpec.alpha = alpha; }

void TPuzzle::SetScale(float scale) {
  mRoot->mSpec.matrix(0, 0) = scale;
  mRoot->mSpec.matrix(1, 1) = scale;
}

void TPuzzle::Close() {
  if (mHost) mHost->Close();
}

void TPuzzle::SetSpriteTexture(const LS50::TSpritePtr& sprite, const LS50::str& key) {
  if (sprite) sprite->SetTexture(TResourceManager::Instance()->GetTexture(key));
}

LS50::str TPuzzle::GetState(const LS50::str& key, const LS50::str& def) const {
  TChapter* chapter = mHost ? mHost->GetChapter() : nullptr;
  return chapter ? chapter->GetGlobalState(key, def) : def;
}

void TPuzzle::SetState(const LS50::str& key, const LS50::str& value) {
  if (TChapter* chapter = mHost ? mHost->GetChapter() : nullptr) chapter->SetGlobalState(key, value);
}

int TPuzzle::GetIndexState(const LS50::str& key, int count, int def) const {
  const LS50::str text = GetState(key, LS50::str());
  const char* s = text.c_str();
  char* end = nullptr;
  const long value = std::strtol(s, &end, 10);
  if (end == s || *end != 0 || value < 0 || value >= count) return def;
  return int(value);
}
