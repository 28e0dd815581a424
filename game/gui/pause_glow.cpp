/*
 * Keeps a pool of drifting nebula sprites alive behind fixed picture layers and a caption, all
 * children of one root sprite that Draw paints. The constructor loads the pictures and builds the
 * fixed layers, and the window timer then drives Step with the elapsed seconds. Step first brings
 * the fixed layers up, fills the pool to its minimum, then moves, fades and retires the nebulae.
 * Close, which a script can also call as a global, sets a flag that turns Step into a plain
 * fade-out with no new nebulae.
 */
#include "gui/pause_glow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "widgets/dialog_lua.h"
#include "widgets/studio_logo.h"
#include "base/window_clock.h"
#include "core/base/task.h"
#include "core/files/string_table.h"
#include "core/services/platform.h"
#include "media/resource_manager.h"
#include "render/renderer.h"
#include "ui/draw_scope.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

namespace {

struct TKindPlace {
  float y, centreX;
};
// Entry i belongs to picture i + 1: the constructor copies it into mKinds[i] next to the texture
// with that number, so the order must match the picture numbers.
const TKindPlace kPlaces[8] = {{26, 42}, {28, 30}, {19, 52}, {40, 35}, {26, 38}, {11, 50}, {3, 39}, {31, 41}};
// Kinds 7 and 8 are prepared but never used.
const int kUsedKinds = 6;
const float kFadeMin = 0.5f;
const float kBackdropSpeed = 0.7f;  // alpha per second
const float kCloseSpeed = 4.0f;

LS50::TSpritePtr TopLeftSprite(const LS50::TTexturePtr& texture, int layer, float x, float y) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, texture);
  PlaceTopLeft(sprite, x, y, 0.0f);
  return sprite;
}

// In double: a float holds rand()'s large values only to 128, which
// crowded the draws onto a few values (nebulae on eight columns).
float Random(float range) { return range == 0 ? 0 : float(std::fmod(double(std::rand()) / 100.0, double(range))); }

}  // namespace

TPauseGlow::TPauseGlow() {
  mRoot = LS50::TSprite::Create(1, LS50::TTexturePtr());
  TResourceManager* resources = TResourceManager::Instance();
  for (int i = 0; i < 8; ++i) {
    mKinds[i].picture = resources->GetTexture(LS50::str::Printf("MMNebula_%d", i + 1));
    mKinds[i].y = kPlaces[i].y;
    mKinds[i].centreX = kPlaces[i].centreX;
  }
  mField = TopLeftSprite(resources->GetTexture("MMField"), 2, 0, -27);
  mDust = TopLeftSprite(resources->GetTexture("MMDirty"), 4, 58, -5);
  boost::shared_ptr<LS50::TTextSprite> caption =
      LS50::TTextSprite::Create(1024, 320, 5, "fonts/trajanpro.mvec", 50, LS50::TColor(0.92f, 0.92f, 0.92f, 1), 3);
  LS50::TStringTable* strings = LS50::TPlatform::GetInstance() ? LS50::TPlatform::GetInstance()->GetStringTable()
                                                                : nullptr;
  caption->SetText(strings ? strings->GetString("GAME_PAUSED_text") : LS50::str("GAME_PAUSED_text"));
  // Placed at its box's middle, flags 0: a text sprite draws about its
  // centred anchor and ignores flag 8, so at (0, -27) the caption stood
  // half off the screen's top-left (wrong place). The box covers 1024 x 320
  // from (0, -27).
  caption->mSpec = LS50::TDrawSpec(LS50::TVec2(512, -27 + 160), 0.0f, 1.0f, 0);
  mCaption = caption;
  mRoot->AddChild(mField, false);
  mRoot->AddChild(mDust, false);
  mRoot->AddChild(mCaption, false);
  std::srand(LS50::TPlatform::GetTimer());
  BindDialogGlobal(this, "ClosePauseGlow", this, &TPauseGlow::Close);
}

TPauseGlow::~TPauseGlow() { ReleaseDialogLua(this); }

void TPauseGlow::Init(LS50::TWindowStyle& style) {
  SetTimer(13, LS50::TAnimTask::kRelative);
  SetName(style.GetString("name", ""));
  const int count = style.GetInt("MinNebulaCount", 40);
  // A negative count read as unsigned would ask for billions of nebulae.
  mMinNebulaCount = count < 0 ? 0 : unsigned(count);
  mWidth = float(style.GetInt("w", 1024));
  LS50::TWindow::Init(style);
}

void TPauseGlow::PostChildrenInit(LS50::TWindowStyle& style) {
  LS50::TWindow::PostChildrenInit(style);
  mLastTime = WindowClockTime(this);
}

bool TPauseGlow::OnTimer() {
  Step(TakeWindowElapsed(this, &mLastTime));
  return true;
}

// Linear falloff from the middle: with a width of 1024, x = 512 keeps the full brightness, x = 256
// gives half and x = 0 gives none.
float TPauseGlow::EdgeAlpha(float x, float brightness) const {
  if (mWidth <= 0) return 0;  // a style width of 0 would divide by zero
  return brightness * (1.0f - 2.0f * std::fabs(std::trunc(x - mWidth / 2)) / mWidth);
}

void TPauseGlow::MakeNebula() {
  const sKind& kind = mKinds[std::rand() % kUsedKinds];
  sNebula nebula;
  // A draw from 0 to 20 less 10 gives a drift of -10 to 10 pixels per second with the default
  // speedRange, so nebulae go both ways.
  nebula.vx = Random(2 * kind.speedRange) - kind.speedRange;
  nebula.vy = Random(kind.vSpeedRange);
  nebula.fadeSpeed = Random(kind.fadeMax - kFadeMin) + kFadeMin;
  nebula.hold = Random(kind.holdMax);
  float y = kind.y;
  // fmod by zero gives NaN, so a kind without a range keeps its fixed y.
  if (kind.yRange != 0) y += float(std::fmod(double(std::rand()), double(kind.yRange)));
  nebula.sprite = TopLeftSprite(kind.picture, 0, float(std::fmod(double(std::rand()), 1024.0)), y);
  nebula.sprite->mSpec.centre = LS50::TVec2(kind.centreX, 0);
  // The list and the root share the sprite: moving it through the list moves what is drawn, and a
  // finished nebula must leave both.
  mNebulae.push_back(nebula);
  mRoot->AddChild(nebula.sprite, false);
  ++mNebulaCount;
}

void TPauseGlow::Step(float dt) {
  if (bClosing) {
    const float d = kCloseSpeed * dt;
    for (sNebula& nebula : mNebulae) {
      LS50::TDrawSpec& spec = nebula.sprite->mSpec;
      spec.matrix.row[2].x += dt * nebula.vx;
      spec.matrix.row[2].y += dt * nebula.vy;
      spec.alpha -= d;
    }
    for (const LS50::TSpritePtr& sprite : {mField, mDust, mCaption})
      sprite->mSpec.alpha = std::max(0.0f, sprite->mSpec.alpha - d);
    return;
  }
  if (mField->mSpec.alpha < 1.0f) {
    const float d = kBackdropSpeed * dt;
    // Decided once, before the loop raises mField itself; all three layers then reach 1 on the
    // same tick.
    const bool full = mField->mSpec.alpha + d > 1.0f;
    for (const LS50::TSpritePtr& sprite : {mField, mDust, mCaption})
      sprite->mSpec.alpha = full ? 1.0f : sprite->mSpec.alpha + d;
  }
  while (mNebulaCount < mMinNebulaCount) MakeNebula();
  bool anyGone = false;
  for (sNebula& nebula : mNebulae) {
    LS50::TDrawSpec& spec = nebula.sprite->mSpec;
    spec.matrix.row[2].x += dt * nebula.vx;
    spec.matrix.row[2].y += dt * nebula.vy;
    if (nebula.fadeSpeed > 0) {
      nebula.brightness += nebula.fadeSpeed * dt;
      // The sign of fadeSpeed is the phase: flipping it at full brightness leads to the hold, and
      // the same rate then fades the nebula out.
      if (nebula.brightness > 1) nebula.brightness = 1, nebula.fadeSpeed = -nebula.fadeSpeed;
    } else if (nebula.hold > 0) {
      // The continue skips EdgeAlpha, so the alpha stays at its last value while the sprite drifts
      // on.
      nebula.hold -= dt;
      continue;
    } else {
      nebula.brightness += nebula.fadeSpeed * dt;
      if (nebula.brightness <= 0) {
        mRoot->RemoveChild(nebula.sprite);
        // An empty sprite marks the entry for the erase after the loop; erasing here would
        // invalidate the running iteration.
        nebula.sprite.reset();
        anyGone = true;
        --mNebulaCount;
        continue;
      }
    }
    spec.alpha = EdgeAlpha(spec.matrix.row[2].x, nebula.brightness);
  }
  if (anyGone) {
    mNebulae.erase(std::remove_if(mNebulae.begin(), mNebulae.end(), [](const sNebula& n) { return !n.sprite; }),
                   mNebulae.end());
  }
}

void TPauseGlow::Draw() {
  LS50::T2dScopeIfNeeded scope;
  if (!scope.IsActive()) return;
  mRoot->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}
