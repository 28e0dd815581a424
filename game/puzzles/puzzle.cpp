/*
 * Gives puzzles their root sprite, a frame clock, and access to sounds, saved states and the
 * surrounding frame. States and frame settings go through mHost: without a host, reads answer the
 * default and writes are dropped, so a puzzle can also run alone. Timed puzzles call
 * StartFrameClock when play begins and FrameSeconds once per tick.
 */
#include "puzzles/puzzle.h"

#include <cstdlib>

#include "core/base/clock.h"
#include "core/services/platform.h"
#include "media/sound_system.h"
#include "ui/window_manager.h"
#include "scene/chapter.h"
#include "media/resource_manager.h"
#include "puzzles/puzzle_frame.h"
#include "puzzles/puzzle_host.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/draw_scope.h"

TPuzzle::TPuzzle() : mRefreshTask(new TTextureRefreshTask(this)), mRoot(LS50::TSprite::Create(0, LS50::TTexturePtr())) {
  SetName("TPuzzle");
  // No platform in tool runs and unit tests: the refresh list would be a null call.
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->AddTextureRefreshTask(mRefreshTask);
}

TPuzzle::~TPuzzle() {
  // Unregistered before it is deleted, since the platform was given this raw pointer.
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->RemoveTextureRefreshTask(mRefreshTask);
  delete mRefreshTask;
  mRoot.reset();
}

void TPuzzle::Draw() {
  LS50::T2dScopeIfNeeded guard;  // the window tree draws in 2D already
  if (!guard.IsActive()) return;
  mRoot->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1, 1, 0), -1);
}

void TPuzzle::SetAlpha(float alpha) { mRoot->mSpec.alpha = alpha; }

// Writes only the two diagonal entries, so the root keeps its position while it is scaled.
void TPuzzle::SetScale(float scale) {
  mRoot->mSpec.matrix(0, 0) = scale;
  mRoot->mSpec.matrix(1, 1) = scale;
}

void TPuzzle::Close() {
  // A puzzle built outside a host (tests, a failed launch) would call through null.
  if (mHost) mHost->Close();
}

void TPuzzle::SetSpriteTexture(const LS50::TSpritePtr& sprite, const LS50::str& key) {
  // A sprite a puzzle failed to make would be a null call.
  if (sprite) sprite->SetTexture(TResourceManager::Instance()->GetTexture(key));
}

LS50::str TPuzzle::GetState(const LS50::str& key, const LS50::str& def) const {
  TChapter* chapter = mHost ? mHost->GetChapter() : nullptr;
  return chapter ? chapter->GetGlobalState(key, def) : def;
}

void TPuzzle::SetState(const LS50::str& key, const LS50::str& value) {
  if (TChapter* chapter = mHost ? mHost->GetChapter() : nullptr) chapter->SetGlobalState(key, value);
}

void TPuzzle::SetStateSilent(const LS50::str& key, const LS50::str& value) {
  if (TChapter* chapter = mHost ? mHost->GetChapter() : nullptr) chapter->SetGlobalStateSilent(key, value);
}

// Takes the text only if all of it is a number in range. With count 5, "3" gives 3, while "5",
// "-1", "3x" and an empty text give def. A number too large for long comes back from strtol as its
// limit and fails the range test too.
int TPuzzle::GetIndexState(const LS50::str& key, int count, int def) const {
  const LS50::str text = GetState(key, LS50::str());
  const char* s = text.c_str();
  char* end = nullptr;
  const long value = std::strtol(s, &end, 10);
  // Mends a damaged save indexing past the puzzle's tables.
  if (end == s || *end != 0 || value < 0 || value >= count) return def;
  return int(value);
}

// Each call uses up the time since the last one, so a second call in the same tick would answer
// about 0. A stored time of 0 means not started.
float TPuzzle::FrameSeconds() {
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  const unsigned now = clock ? static_cast<unsigned>(clock->GetTime()) : 0;
  if (mLastTime == 0) mLastTime = now;
  // Subtracted as integers before the conversion, so a large clock value costs no precision: 1000
  // to 1016 gives 0.016.
  const float seconds = float(now - mLastTime) * 0.001f;
  mLastTime = now;
  return seconds;
}

void TPuzzle::StartFrameClock() {
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  mLastTime = clock ? static_cast<unsigned>(clock->GetTime()) : 0;
}

void TPuzzle::PlayPuzzleSound(const LS50::str& id) { TSoundSystem::Instance()->PlaySoundIfFound(id, false); }

// Needs the host to be set before Init runs; without a frame the settings are not kept for later.
void TPuzzle::SetFrameSettings(const LS50::str& helpName, bool skipEnabled) {
  TPuzzle_Frame* frame = mHost ? mHost->GetFrame() : nullptr;
  if (!frame) return;
  frame->SetHelpName(helpName);
  frame->SetSkipEnabled(skipEnabled);
}
