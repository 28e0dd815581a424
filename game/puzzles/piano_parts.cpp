/*
 * Supplies the layout, textures, stage scenery and saved progress of a seven-key piano. A puzzle
 * calls TStage::Build once and then feeds StepRoach and StepDisc the seconds of each tick; both
 * add them up and turn the sum into a position through Lerp. ShowDisc starts the slide that
 * StepDisc carries out. Progress is kept under keys made from the caller's prefix, so puzzles with
 * different prefixes do not share it.
 */
#include "puzzles/piano_parts.h"

#include <algorithm>

#include "media/resource_manager.h"
#include "puzzles/puzzle_kit.h"
#include "render/draw_spec.h"

namespace PianoParts {

// These tables are const yet visible to other sources because the header declares them extern;
// without that include they would be local to this one.
const float kUpPos[kKeys][2] = {{250, 376}, {347, 376}, {447, 376}, {536, 376}, {627, 376}, {716, 376}, {792, 376}};
// Pressed pictures need their own x, as some keys shift sideways: key 0 moves from 250 to 253 and
// key 6 from 792 to 789, while keys 3 to 5 stay put.
const float kDownPos[kKeys][2] = {{253, 376}, {350, 376}, {448, 376}, {536, 376}, {627, 376}, {716, 376}, {789, 376}};
const float kBubblePos[kKeys][2] = {{239, 565}, {328, 540}, {432, 556}, {523, 545}, {617, 540}, {716, 554}, {810, 538}};
const int kMelody[kKeys] = {6, 4, 3, 5, 2, 1, 0};

namespace {
const LS50::TVec2 kDiscUp(350, 0), kDiscDown(350, 227);
}

LS50::TVec2 Lerp(const LS50::TVec2& from, const LS50::TVec2& to, double duration, double elapsed) {
  const float c = float(std::min(1.0, std::max(0.0, elapsed / duration)));
  return from * (1 - c) + to * c;
}

TKeyTextures LoadKeyTextures(int key, bool floating) {
  TResourceManager* resources = TResourceManager::Instance();
  const int n = key + 1;
  TKeyTextures t;
  t.normal = resources->GetTexture(LS50::str::Printf("oldpiano_puzzle.note%d.tex", n));
  t.pressed = resources->GetTexture(LS50::str::Printf("oldpiano_puzzle.note%dp.tex", n));
  t.bubble = resources->GetTexture(LS50::str::Printf("oldpiano_puzzle.note%db1.tex", n));
  t.wrong = resources->GetTexture(LS50::str::Printf("oldpiano_puzzle.note%dr.tex", n));
  if (floating) t.floating = resources->GetTexture(LS50::str::Printf("oldpiano_puzzle.note%db0.tex", n));
  return t;
}

// With a null parent the sprite is made but attached to nothing, so the caller has to add it.
LS50::TSpritePtr TopLeftSprite(const LS50::TSpritePtr& parent, int layer, const LS50::TTexturePtr& texture,
                               const LS50::TVec2& at) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, texture);
  sprite->mSpec.flags |= LS50::TDrawSpec::kUseCentre;
  sprite->mSpec.matrix.SetPosition(at);
  if (parent) parent->AddChild(sprite, false);
  return sprite;
}

// The root must not be null. The disc on layer 19 lies between the background (10) and the cover
// (20), which hides it until it slides out; a puzzle already won gets it in its final place.
void TStage::Build(const LS50::TSpritePtr& root, bool won, bool roachOverCover, const LS50::TSpritePtr& afterCover) {
  TResourceManager* resources = TResourceManager::Instance();
  mBackground = TopLeftSprite(root, 10, resources->GetTexture("oldpiano_puzzle.bg.tex"), LS50::TVec2(0, 0));
  mCockroach = LS50::TAnimatedSprite::Create(20);
  mCockroach->SetTexture(resources->GetAnimation("oldpiano_puzzle.cockroach.tex"));
  mCockroach->mSpec.matrix.SetPosition(LS50::TVec2(0, 732));
  if (!roachOverCover) root->AddChild(mCockroach, false);
  mCover = TopLeftSprite(root, 20, resources->GetTexture("oldpiano_puzzle.cover.tex"), LS50::TVec2(0, 0));
  if (afterCover) root->AddChild(afterCover, false);
  if (roachOverCover) root->AddChild(mCockroach, false);
  mCockroach->PlayAnimation("main");
  mDisc = TopLeftSprite(root, 19, resources->GetTexture("oldpiano_puzzle.disk.tex"), won ? kDiscDown : kDiscUp);
  mDisc->SetVisible(won);
  mRoachCycle = mRoachRun = mDiscSlide = 0;
  bDiscSliding = false;
}

void TStage::StepRoach(float dt, float y) {
  mRoachCycle += dt;
  if (mRoachCycle < 15) return;
  // Counts only from the 15th second. One second into the run x is 256; after four it stays at
  // 1024 until the cycle passes 60 s and both timers restart.
  mRoachRun += dt;
  mCockroach->mSpec.matrix.SetPosition(Lerp(LS50::TVec2(0, y), LS50::TVec2(1024, y), 4, mRoachRun));
  if (mRoachCycle >= 60) mRoachCycle = mRoachRun = 0;
}

void TStage::ShowDisc() {
  mDisc->SetVisible(true);
  bDiscSliding = true;
}

void TStage::StepDisc(float dt) {
  if (!bDiscSliding) return;
  mDiscSlide += dt;
  mDisc->mSpec.matrix.SetPosition(Lerp(kDiscUp, kDiscDown, 3, mDiscSlide));
  // The position is set before the flag drops, so the last step lands exactly on kDiscDown.
  if (mDiscSlide >= 3) bDiscSliding = false;
}

bool TStage::HitsDisc(LS50::TPoint p, int alpha) const {
  return mDisc->HitTest(p, LS50::TDrawSpec(LS50::TVec2(0, 0), 1, 1, 0), alpha, 0);
}

// The first run stores 3 straight away, so later openings find a valid length. A bad length is
// replaced only in the answer; the stored value stays until the next SaveSequence.
int LoadSequence(const TPuzzle& puzzle, const LS50::str& prefix) {
  if (PuzzleKit::TakeFirstRun(puzzle, prefix)) {
    SaveSequence(puzzle, prefix, 3);
    return 3;
  }
  const int length = PuzzleKit::GetInt(puzzle, prefix + ".sequence", 0);
  // Mends a damaged save playing past the seven-note melody, or a stage without notes.
  if (length == 3 || length == 5 || length == 7) return length;
  LS50::Trace(prefix + ": the saved melody length is not 3, 5 or 7; the melody starts at three notes");
  return 3;
}

void SaveSequence(const TPuzzle& puzzle, const LS50::str& prefix, int length) {
  PuzzleKit::SetState(puzzle, prefix + ".sequence", LS50::str::Printf("%d", length));
}

bool IsWon(const TPuzzle& puzzle, const LS50::str& prefix) { return PuzzleKit::IsTrue(puzzle, prefix + ".win.state", false); }
void SetWon(const TPuzzle& puzzle, const LS50::str& prefix) { PuzzleKit::SetState(puzzle, prefix + ".win.state", "true"); }

}  // namespace PianoParts
