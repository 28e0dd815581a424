// The bag's per-frame animation (scale, strip reveal, glows, auto-close,
// scrolling) and its drawing.
#include <algorithm>

#include "gui/inventory.h"
#include "media/sound_system.h"

using LS50::TSpritePtr;

namespace {

// An entry's index here is also its index in mGlows, mGlowAlpha and mGlowRising, so the four
// arrays must keep one order.
const LS50::TVec2 kGlowAnchors[5] = {{106, 672}, {123, 598}, {144, 637}, {106, 636}, {71, 628}};
const float kScrollSpeed = 300;  // px/s

LS50::TDrawSpec Plain() { return LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0); }

}  // namespace

void TInventory::Update(float dt) {
  // OnMouseMove requests the sound through this string and resets it when the pointer leaves the
  // icon, so it plays once per visit however many frames follow.
  if (mHoverSound == "over_inventory_play") {
    TSoundSystem::Instance()->PlaySoundIfFound("system_inventory_selected", false);
    mHoverSound = "over_inventory_played";
  }
  mScale = bOverBagIcon ? std::min(mMaxScale, mScale + dt * mScaleSpeed) : std::max(0.8f, mScale - dt * mScaleSpeed);
  if (bOpen) {
    // The value is both the strip's opacity and the share of its width uncovered in DrawCells; at
    // speed 7.5 it goes from 0 to 1 in about 0.13 s.
    mStripAlpha = std::min(1.0f, mStripAlpha + dt * mFadeSpeed);
    UpdateGlows(dt);
  } else {
    mStripAlpha -= dt * mFadeSpeed;
    for (float& glow : mGlowAlpha) glow -= dt * mFadeSpeed;
    // The glows return to their starting state only once the strip is gone, so a bag reopened
    // halfway continues from the values it had.
    if (mStripAlpha < 0) {
      mStripAlpha = 0;
      for (int i = 0; i < 5; ++i) mGlowAlpha[i] = 0, mGlowRising[i] = true;
      bStaggered = true;
    }
  }
  if (bAutoClose) {
    mAutoCloseTimer += dt;
    if (mAutoCloseTimer > mAutoCloseDelay) {
      mAutoCloseTimer = 0;
      bOpenedByClick = !bOpen;
      SetOpen(!bOpen);
      bAutoClose = false;
    }
  }
  UpdateScroll(dt);
}

void TInventory::UpdateGlows(float dt) {
  const float d = dt * mFadeSpeed;
  // Until glow 0 is full, only the first two glows move. With dt 0.016 the step is 0.12: eight
  // frames give 0.96, and the ninth goes on to the code below.
  if (mGlowAlpha[0] + d < 1) {
    mGlowAlpha[0] += d;
    mGlowAlpha[1] += 0.25f * mFadeSpeed * dt;
    return;
  }
  mGlowAlpha[0] = 1;
  if (mGlowRising[0]) {
    mGlowRising[0] = false;
  } else if (1 - dt < 0.8f) {
    mGlowAlpha[0] = 0.8f;
    mGlowRising[0] = true;
  } else {
    mGlowAlpha[0] = 1 - 0.5f * dt;
  }
  if (mGlowRising[1]) {
    if (mGlowAlpha[1] + dt > 0.5f)
      mGlowAlpha[1] = 0.5f, mGlowRising[1] = false;
    else
      mGlowAlpha[1] += 0.25f * dt;
  } else if (mGlowAlpha[1] - dt < 0.1f) {
    mGlowAlpha[1] = 0.1f, mGlowRising[1] = true;
  } else {
    mGlowAlpha[1] -= 0.25f * dt;
  }
  for (int k = 0; k < 3; ++k) {
    float& glow = mGlowAlpha[2 + k];
    if (bStaggered) {
      // The caps are 0, 0.5 and 1, so the last three glows wait at different heights and later
      // swing out of step, though all move at the same speed.
      glow = std::min(glow + dt, 0.5f * float(k));
      continue;
    }
    glow += mGlowRising[2 + k] ? dt : -dt;
    if (glow >= 1) glow = 1, mGlowRising[2 + k] = false;
    if (glow <= 0) glow = 0, mGlowRising[2 + k] = true;
  }
  // The staggered start ends once every glow stands at its phase.
  if (bStaggered && mGlowAlpha[4] >= 1.0f) bStaggered = false;
}

void TInventory::UpdateScroll(float dt) {
  if (!bBuilt) return;
  if (bStripShown)
    for (const TSpritePtr& sprite : {mBorder, mLeft1, mLeft2, mRight1, mRight2}) sprite->mSpec.alpha = mStripAlpha;
  // A step runs to its end even when the bag closes meanwhile.
  if (!bScrolling) return;
  mRemaining -= kScrollSpeed * dt;
  if (mRemaining <= 0) mRemaining = 0, bScrolling = false;
  for (const auto& object : mObjects) {
    if (!object->mActive) continue;
    float x = object->position.x;
    // Positions are counted back from the target, not added up, so frame times leave no drift:
    // with target 120, a remaining 50 puts the item at 170 and 0 lands it on 120.
    if (bMovingLeft) x = object->target.x + mRemaining;
    if (bMovingRight) x = object->target.x - mRemaining;
    object->position.x = x;
    // Items fade over 44 pixels at either end: x 22 and x 786 both give 0.5, and from 808 on the
    // item is hidden.
    float alpha = x < 44 ? x / 44 : (x > 764 ? (808 - x) / 44 : 1.0f);
    if (alpha <= 0) alpha = 0;
    object->alpha = std::min(alpha, 1.0f);
    object->sprite->SetVisible(alpha > 0 && !object->inHand);  // the held item stays off the strip
    object->sprite->mSpec.matrix.SetPosition(LS50::TVec2(x, object->position.y));
    object->sprite->mSpec.alpha = object->alpha;
  }
  // Cleared after the loop, because the last frame still needs the direction to put the items on
  // their targets.
  if (!bScrolling) bMovingLeft = bMovingRight = false;
}

void TInventory::Scroll(int direction) {
  // Targets are taken from the current positions, so a second step begun in mid-move would leave
  // the items off the cell grid.
  if (bScrolling) return;
  const int delta = direction == 1 ? 1 : -1;
  if (direction == 1 && mFirstVisible <= 0) return;
  // Ten cells fit in view: with 13 cells the first visible one is at most 3, and with ten or fewer
  // nothing scrolls this way.
  if (direction != 1 && mFirstVisible >= int(mCells.size()) - 10) return;
  mRemaining = mStep;
  bScrolling = true;
  bMovingRight = direction == 1;
  bMovingLeft = !bMovingRight;
  for (const auto& object : mObjects)
    if (object->mActive) object->target = object->position + LS50::TVec3(float(delta) * mStep, 0, 0);
  mFirstVisible -= delta;
}

void TInventory::DrawCells() {
  if (mCellWidth <= 0) return;
  const float w = mStripWidth * mStripAlpha;
  // The cell where the uncovered part ends: with cells of 80 and w at 424, cells 0 to 4 are whole,
  // cell 5 shows 24 pixels and the rest are hidden.
  const int n = int(w / mCellWidth);
  for (size_t i = 0; i < mCells.size(); ++i) {
    const TSpritePtr& cell = mCells[i];
    cell->SetVisible(int(i) <= n);
    // Plain assignment drops the source rectangle flag of an earlier frame, or a cell once cut
    // would stay cut.
    cell->mSpec.flags = LS50::TDrawSpec::kUseCentre;
    if (int(i) == n) {
      cell->mSpec.flags |= LS50::TDrawSpec::kUseSourceRect;
      const int sr[4] = {0, 0, int(w - float(n) * mCellWidth), int(mCellHeight)};
      std::copy(sr, sr + 4, cell->mSpec.sourceRect);
    }
  }
}

void TInventory::Draw() {
  if (!bBuilt) return;
  const LS50::TVec2 offset(mOffset.x, mOffset.y);
  // HitsBag builds its spec from the same position, offset and scale; change both together, or
  // clicks miss the picture.
  LS50::TDrawSpec bag(LS50::TVec2(mPosition.x, mPosition.y) + offset, mColour.a, mScale, 0);
  bag.color = mColour;
  mBag->Draw(bag, 0);
  for (int i = 0; i < 5; ++i) {
    LS50::TDrawSpec spec(kGlowAnchors[i] + offset, mGlowAlpha[i], mScale, 0);
    mGlows[i]->Draw(spec, 0);
  }
  DrawCells();
  const float startX = mBeginCap->mSpec.matrix.GetPosition().x + float(mBeginCap->GetTexture() ? mBeginCap->GetTexture()->GetWidth() : 0);
  mEndCap->mSpec.matrix.SetPosition(LS50::TVec2(startX + mStripWidth * mStripAlpha, 0));
  mContainer->mSpec.alpha = mStripAlpha;
  const LS50::TVec2 q(mPosition.x + 35, mPosition.y - 25);
  // The strip slides with the bag: left behind, it would hang alone where
  // the display slid away.
  mContainer->mSpec.matrix.SetPosition(q + offset);
  if (!mCells.empty()) mContainer->Draw(Plain(), 3);
  const struct {
    const TSpritePtr* sprite;
    float x, y;
  } marks[] = {{&mBorder, 404, 599}, {&mRight1, 590, 605}, {&mRight2, 590, 605}, {&mLeft1, 449, 605}, {&mLeft2, 449, 605}};
  for (const auto& mark : marks) (*mark.sprite)->mSpec.matrix.SetPosition(LS50::TVec2(mark.x, mark.y) + offset);
  if (!bStripShown || !bMoreThanTen) return;
  for (const auto& mark : marks) (*mark.sprite)->Draw(Plain(), 0);
}
