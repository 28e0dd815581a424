/*
 * Slides a guide tab out while the pointer is over it and opens the guide on a click. OnMouseMove
 * only sets mOpen; Update then steps mSlide towards 1 or 0 and places the root sprite, which
 * carries the others, so a slide reversed midway goes on from where it stands. Init must run
 * before Update or CloseNow, which use the sprites it makes.
 */
#include "gui/gui_game_guide_button.h"

#include <algorithm>
#include <cmath>

#include "core/script/window_script.h"
#include "widgets/extras_sprites.h"
#include "gui/gui.h"
#include "render/draw_spec.h"
#include "ui/window_manager.h"

namespace {
bool Inside(const LS50::TRect& r, LS50::TPoint p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
}  // namespace

void OpenGameGuideDialog() {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (LS50::TWindowScript* script = manager ? manager->GetScript() : nullptr)
    script->DoLuaString("DoModal('scripts/game_guide.lua');");
}

void TGuiGameGuideButton::Init(TGui* owner) {
  mOwner = owner;
  mRoot = MakeExtrasSprite("", 0, 130, 0);
  mBack = MakeExtrasSprite("gg_gb_back", 0, 779, 0);
  mCaptionGlow = MakeExtrasSprite("gg_gb_text_glow", 1, 885, 0);
  mCaptionGlow->mSpec.blendMode = 2;
  mCaption = MakeExtrasSprite("gg_gb_text", 2, 896, 11);
  mGlow1 = MakeExtrasSprite("gg_gb_glow", 1, 857, 36);
  mGlow2 = MakeExtrasSprite("gg_gb_glow", 1, 857, 36);
  for (const LS50::TSpritePtr& glow : {mGlow1, mGlow2}) {
    glow->mSpec.centre = LS50::TVec2(51, 36);
    glow->mSpec.alpha = 0;
    glow->mSpec.blendMode = 2;
  }
  mDiary = MakeExtrasSprite("gg_gb_diary", 2, 828, 11);
  for (const LS50::TSpritePtr& sprite : {mBack, mCaptionGlow, mCaption, mGlow1, mGlow2, mDiary})
    mRoot->AddChild(sprite, false);
}

void TGuiGameGuideButton::Draw() { DrawExtrasTree(mRoot); }

void TGuiGameGuideButton::Update(float dt) {
  // A full slide takes half a second: a step of 0.1 s adds 0.2 to mSlide, which puts the root at x
  // = 0.8 * 130 = 104.
  const float a = 2 * dt;
  if (mOpen && mSlide < 1) {
    mSlide = std::min(1.0f, mSlide + a);
    mRoot->mSpec.matrix.SetPosition(LS50::TVec2((1 - mSlide) * 130, 0));
    mGlow1->mSpec.alpha = mGlow2->mSpec.alpha = mSlide;
  } else if (!mOpen && mSlide > 0) {
    mSlide = std::max(0.0f, mSlide - a);
    mRoot->mSpec.matrix.SetPosition(LS50::TVec2((1 - mSlide) * 130, 0));
    for (const LS50::TSpritePtr& glow : {mGlow1, mGlow2}) glow->mSpec.alpha = std::max(0.0f, glow->mSpec.alpha - a);
  }
  mPulse += dt;
  // The cosine below repeats after 4 s, so this reset makes no jump: alpha is 1 at 0 s, 0 at 2 s
  // and 1 again at 4 s.
  if (mPulse >= 4) mPulse = 0;
  mCaptionGlow->mSpec.alpha = (std::cos(float(M_PI) * mPulse * 0.5f) + 1) * 0.5f;
  mAngle = std::fmod(mAngle + dt, 2 * float(M_PI));
  for (auto [glow, angle] : {std::pair{mGlow1, mAngle}, std::pair{mGlow2, -mAngle}}) {
    // Assigning the rotation replaces the whole matrix, so the position is kept aside and put
    // back.
    const LS50::TVec2 position = glow->mSpec.matrix.GetPosition();
    glow->mSpec.matrix = LS50::RotationMatrix(angle);
    glow->mSpec.matrix.SetPosition(position);
  }
}

// Update leaves a closed tab alone once mSlide is 0, so the root and the glows must be reset here
// too.
void TGuiGameGuideButton::CloseNow() {
  mOpen = false;
  mSlide = 0;
  mRoot->mSpec.matrix.SetPosition(LS50::TVec2(130, 0));
  mGlow1->mSpec.alpha = mGlow2->mSpec.alpha = 0;
}

bool TGuiGameGuideButton::OnMouseMove(LS50::TPoint point) {
  if (!mEnabled) return false;
  // The open area is the larger one: a pointer at (800, 60) keeps the tab out but would not bring
  // it out.
  if (mOpen) {
    if (!Inside(mOpenRect, point)) mOpen = false;
    return false;
  }
  if (!Inside(mClosedRect, point)) return false;
  mOpen = true;
  return true;
}

bool TGuiGameGuideButton::OnMouseDown(LS50::TPoint point) {
  if (!mOpen || !mEnabled || !Inside(mOpenRect, point)) return false;
  if (mOwner)
    mOwner->OpenGameGuide();
  else
    OpenGameGuideDialog();
  return true;
}
