/*
 * Runs a puzzle of four locks opened in sequence, with mStage as the index of the lock in play. A
 * click changes the lock's state and starts a timed animation through StartAnim; while bBusy is
 * set, further clicks are refused. OnTimer advances the running animation by the frame time, and
 * the step that ends it commits the result: it hides a bolt, raises mStage or flips sliders.
 * ProgressCode packs the current lock into one number, and Restore unpacks it at the end of Init,
 * starting a panel's slide again if its lock was open but the slide had not finished.
 */
#include "puzzles/surgeon_puzzle.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "base/script_messages.h"
#include "puzzles/puzzle_kit.h"
#include "puzzles/puzzle_touch.h"
#include "render/draw_spec.h"

using namespace PuzzleKit;

namespace {

const double kPi = 3.14159265358979;
const char kCode[] = "g.surgeon_puzzle.state";
const char kScrewdriver[] = "item.screwdriver";

const LS50::TVec2 kHome[4] = {{0, 158}, {444, 159}, {0, 165}, {505, 191}};
const LS50::TVec2 kAway[4] = {{-690, 558}, {969, 509}, {-570, -30}, {950, -70}};
const int kHandLayer[4] = {6, 5, 4, 3};
// Finger screen positions with the panel at home: [panel][finger][variant].
const float kFingerAt[4][4][2][2] = {
    {{{646, 156}, {629, 140}}, {{656, 238}, {645, 225}}, {{666, 328}, {652, 330}}, {{676, 417}, {655, 418}}},
    {{{438, 118}, {291, 56}}, {{378, 178}, {240, 120}}, {{366, 257}, {229, 204}}, {{358, 331}, {248, 291}}},
    {{{630, 194}, {610, 195}}, {{620, 268}, {611, 268}}, {{610, 340}, {597, 340}}, {{600, 409}, {581, 408}}},
    {{{439, 202}, {319, 197}}, {{404, 265}, {282, 258}}, {{413, 331}, {304, 326}}, {{425, 394}, {338, 389}}}};
const float kBoltAt[4][2] = {{649, 160}, {660, 254}, {669, 346}, {681, 437}};
const float kSignAt[4][2] = {{571, 254}, {642, 287}, {540, 325}, {609, 357}};
const float kLightAt[4][2] = {{476, 221}, {528, 260}, {464, 321}, {437, 251}};
// Unlike the bolt, sign and light tables, which hold screen positions, these two hold offsets
// inside panel 3. Init therefore uses them without subtracting the panel's home.
const float kSliderFirst[4][2] = {{161, 74}, {156, 113}, {151, 155}, {146, 194}};
const float kSliderSecond[4][2] = {{97, 66}, {92, 105}, {87, 147}, {82, 186}};
const LS50::TColor kColours[5] = {{0, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 0}};

const int kSignOrder[4] = {2, 1, 0, 3};
// Indexed by light, then by state, giving an index into kColours. State 0 gives colour 0 in every
// row, so a light is green exactly when its state is 0.
const int kColorTable[4][4] = {{0, 3, 1, 2}, {0, 2, 4, 1}, {0, 4, 3, 2}, {0, 1, 3, 4}};

struct TAnimKind {
  float duration;
  const char* sound;
};
const TAnimKind kAnims[5] = {{1.0f, "surgeon.screw"}, {3.0f, "surgeon.hand_move"}, {0, nullptr},
                             {0.6f, "surgeon.shake"}, {0.5f, "surgeon.switch"}};

// Text that doesn't start with a digit, including empty text and a minus sign, reads as 0, which
// Restore takes as a fresh puzzle.
int ReadNumber(const LS50::str& text) {
  const char* s = text.c_str();
  return *s < '0' || *s > '9' ? 0 : int(text.ToULong(0, 10));
}

LS50::TVec2 SliderPos(int k, bool second) {
  const float* p = second ? kSliderSecond[k] : kSliderFirst[k];
  return LS50::TVec2(p[0], p[1]);
}

}  // namespace

// Clicking sliders 0, 2 and 3 once each solves the lock from the start: 0x9 ^ 0xC ^ 0xA = 0xF, so
// each slider ends up flipped an odd number of times. The order of the clicks doesn't matter.
const int TSurgeonPuzzle::kSliderGroups[4] = {0x9, 0x7, 0xC, 0xA};
// A light needs 4 minus its state clicks to reach 0, so these take 1, 2, 0 and 2 clicks.
const int TSurgeonPuzzle::kStartColors[4] = {3, 2, 0, 2};

TSurgeonPuzzle::TSurgeonPuzzle() = default;
TSurgeonPuzzle::~TSurgeonPuzzle() = default;

// Undoes the shift that OnMouseDown adds. Bolt 0 has its middle at (669, 181), so the click point
// is (551, 255), and adding (118, -74) leads back to the middle.
LS50::TPoint TSurgeonPuzzle::BoltClickPoint(int bolt) {
  // The bolts answer to the pointer moved by (118, -74).
  return LS50::TPoint(int(kBoltAt[bolt][0]) + 20 - 118, int(kBoltAt[bolt][1]) + 21 + 74);
}
LS50::TPoint TSurgeonPuzzle::SignCentre(int sign) {
  return LS50::TPoint(int(kSignAt[sign][0]) + 15, int(kSignAt[sign][1]) + 15);
}
LS50::TPoint TSurgeonPuzzle::LightCentre(int light) {
  return LS50::TPoint(int(kLightAt[light][0]) + 15, int(kLightAt[light][1]) + 15);
}
// A slider's position is relative to panel 3, so the panel's own position is added. Slider 0 on
// its first side, with the panel at home, gives (161 + 505 + 20, 74 + 191 + 12) = (686, 277).
LS50::TPoint TSurgeonPuzzle::SliderCentre(int slider) const {
  const LS50::TVec2 at = PositionOf(mSliders[slider]) + PositionOf(mHands[3]);
  return LS50::TPoint(int(at.x) + 20, int(at.y) + 12);
}

LS50::TVec2 TSurgeonPuzzle::GetPanelPosition(int panel) const { return PositionOf(mHands[panel]); }

bool TSurgeonPuzzle::FingerShowsSecond(int panel, int finger) const {
  return mFingers[panel][finger][1]->IsVisible() && !mFingers[panel][finger][0]->IsVisible();
}

// Both pictures of a finger are set together so that exactly one shows; FingerShowsSecond relies
// on this pair.
void TSurgeonPuzzle::ShowFinger(int panel, int finger, bool second) {
  mFingers[panel][finger][0]->SetVisible(!second);
  mFingers[panel][finger][1]->SetVisible(second);
}

void TSurgeonPuzzle::Init() {
  const LS50::TSpritePtr& root = GetRoot();
  mBackground = AddSprite(root, 0, "surgeon.bg.tex", {0, 0});
  for (int i = 0; i < 4; ++i) {
    mHands[i] = AddSprite(root, kHandLayer[i], LS50::str::Printf("surgeon.hand_%d.tex", i), kHome[i]);
    for (int j = 0; j < 4; ++j)
      for (int v = 0; v < 2; ++v) {
        // The fingers are children of their panel and move with it, so the panel's home is
        // subtracted from the screen position. For panel 1, finger 0, variant 0 this gives (438 -
        // 444, 118 - 159) = (-6, -41).
        mFingers[i][j][v] = AddSprite(mHands[i], 1, LS50::str::Printf("surgeon.finger_%d_%d_%d.tex", i, j, v), {kFingerAt[i][j][v][0] - kHome[i].x, kFingerAt[i][j][v][1] - kHome[i].y});
        mFingers[i][j][v]->SetVisible(v == 0);
      }
  }
  mScalpel = AddSprite(root, 1, "surgeon.scalpel.tex", {456, 110});
  mShine = AddSprite(mScalpel, 2, "surgeon.scalpel_shine.tex", {-62, 376});
  for (int k = 0; k < 4; ++k) {
    // The position is that of the bolt's middle, matching the centre set below, so that StepScrew
    // turns the bolt on the spot.
    mBolts[k] = AddSprite(mHands[0], 2, "surgeon.bolt.tex", {kBoltAt[k][0] + 20 - kHome[0].x, kBoltAt[k][1] + 21 - kHome[0].y});
    mBolts[k]->mSpec.centre = LS50::TVec2(20, 21);
    const LS50::str sign = LS50::str::Printf("surgeon.sign_%d.tex", k);
    mSigns[k] = AddSprite(mHands[1], 2, sign, {kSignAt[k][0] - kHome[1].x, kSignAt[k][1] - kHome[1].y});
    // A second copy of the sign's picture lies over the sign and stays hidden until the sign is
    // pressed in its turn.
    mSignLights[k] = AddSprite(mHands[1], 3, sign, {kSignAt[k][0] - kHome[1].x, kSignAt[k][1] - kHome[1].y});
    mSignLights[k]->mSpec.blendMode = 2;
    mSignLights[k]->mSpec.alpha = 0.7f;
    mSignLights[k]->SetVisible(false);
    mColors[k] = AddSprite(mHands[2], 2, LS50::str::Printf("surgeon.color_%d.tex", k), {kLightAt[k][0] - kHome[2].x, kLightAt[k][1] - kHome[2].y});
    mSliders[k] = AddSprite(mHands[3], 2, "surgeon.slider.tex", {kSliderFirst[k][0], kSliderFirst[k][1]});
  }
  mScrewdriver = AddAnimated(root, 7, "surgeon.screwdriver.atex", {0, 0}, false);
  mScrewdriver->SetVisible(false);
  // Half of the 5 second cycle in OnTimer, where the shine is at full alpha.
  mShineTime = 2.5f;
  for (int k = 0; k < 4; ++k) {
    bBoltOut[k] = false;
    mSignOrder[k] = kSignOrder[k];
    mColorState[k] = kStartColors[k];
    for (int state = 0; state < 4; ++state) mColorTable[k][state] = kColorTable[k][state];
    bSliderSide[k] = bSliderMoving[k] = false;
  }
  mSignProgress = 0;
  ApplyColors();
  bScalpelLocked = ReadNumber(GetState("surgeon.slider.state", "1")) != 0;
  mStage = 0;
  bBusy = false;
  bPanelsClosed = ReadNumber(GetState("surgeon.handmove.state", "1")) != 0;
  bShakeHint = true;
  bWon = ReadNumber(GetState("surgeon.win.state", "0")) != 0;
  // Restore can also set this from the saved code, so the help stays on after the screwdriver has
  // left the inventory with the fourth bolt.
  bHelpEnabled = InInventory(kScrewdriver);
  SetFrameSettings(bHelpEnabled ? "surgeon" : "", bHelpEnabled);
  // The clock starts at the first tick, not in Init: reading a window's clock
  // there makes its timer task, which would run the puzzle through the zoom-in.
  Restore();
}

void TSurgeonPuzzle::Restore() {
  const LS50::str text = GetState(kCode, "0");
  // Mends a solved puzzle reading back as fresh (see SaveState): "solved" shows every lock open.
  int c = text == "solved" ? 1024 + 768 + 15 : ReadNumber(text);
  // A zero code leaves bShakeHint set, so clicks go on giving the hint shake until the first bolt
  // is turned.
  if (c == 0) return;
  bShakeHint = false;
  // 1024 is the help flag added by ProgressCode. It is taken off first so that the rest divides
  // into stages of 256.
  if (c >= 1024 && c <= 2047) {
    SetFrameSettings("surgeon", true);
    bHelpEnabled = true;
    c -= 1024;
  }
  // Mends a damaged code indexing past the four stages: a fresh puzzle.
  if (c < 0 || c >= 1024 || (c >= 256 && c < 512 && c - 256 > 4)) return;
  // For example, 651 is stage 2 with remainder 139 = 3 + (2 << 2) + (0 << 4) + (2 << 6), which are
  // the lights' starting states 3, 2, 0, 2.
  mStage = c / 256;
  if (mStage == 0) {
    for (int k = 0; k < 4; ++k) {
      bBoltOut[k] = (c >> k) & 1;
      ShowFinger(0, k, bBoltOut[k]);
      mBolts[k]->SetVisible(!bBoltOut[k]);
    }
    if (bBoltOut[0] && bBoltOut[1] && bBoltOut[2] && bBoltOut[3]) {
      ClearHand();
      RemoveFromInventory(kScrewdriver);
      // mStage rises only when a slide ends, so a save made during the slide comes back as an open
      // lock of the same stage. The slide is played again from its start; the next two stages do
      // the same.
      StartAnim(1, 0);
    }
  } else if (mStage == 1) {
    mSignProgress = c - 256;
    for (int i = 0; i < mSignProgress; ++i) {
      ShowFinger(1, mSignOrder[i], true);
      mSignLights[mSignOrder[i]]->SetVisible(true);
    }
    if (mSignProgress == 4) StartAnim(1, 1);
  } else if (mStage == 2) {
    bool green = true;
    for (int k = 0; k < 4; ++k) {
      mColorState[k] = ((c - 512) >> (2 * k)) & 3;
      green = green && mColorState[k] == 0;
    }
    ApplyColors();
    if (green) {
      for (int j = 0; j < 4; ++j) ShowFinger(2, j, true);
      PlayPuzzleSound("surgeon.finger_move");
      StartAnim(1, 2);
    }
  } else {
    for (int k = 0; k < 4; ++k) {
      bSliderSide[k] = ((c - 768) >> k) & 1;
      ShowFinger(3, k, bSliderSide[k]);
      const LS50::TVec2 at = SliderPos(k, bSliderSide[k]);
      MoveTo(mSliders[k], at.x, at.y);
    }
  }
  // The panels of the earlier locks are put straight at their end positions, with their fingers
  // open, without any animation.
  for (int i = 0; i < mStage && i < 3; ++i) {
    MoveTo(mHands[i], kAway[i].x, kAway[i].y);
    for (int j = 0; j < 4; ++j) ShowFinger(i, j, true);
  }
}

// Must stay the inverse of Restore. Each stage has its own block of 256: bolt bits from 0, the
// count of pressed signs from 256, two bits per light from 512, slider bits from 768.
int TSurgeonPuzzle::ProgressCode() const {
  int code = 0;
  if (mStage == 0) {
    for (int k = 0; k < 4; ++k) code += bBoltOut[k] << k;
  } else if (mStage == 1) {
    code = 256 + mSignProgress;
  } else if (mStage == 2) {
    code = 512;
    for (int k = 0; k < 4; ++k) code += mColorState[k] << (2 * k);
  } else {
    code = 768;
    for (int k = 0; k < 4; ++k) code += bSliderSide[k] << k;
  }
  return code + (bHelpEnabled ? 1024 : 0);
}

void TSurgeonPuzzle::SaveState() {
  // Mends the solve being lost: a code written over "solved" would hide it from the scene.
  if (!bSolved) SetState(kCode, LS50::str::Printf("%d", ProgressCode()));
}

void TSurgeonPuzzle::Skip() {
  if (InInventory(kScrewdriver)) RemoveFromInventory(kScrewdriver);
  // Set before Close so that a later SaveState leaves the "solved" written here in place.
  bSolved = true;
  SetState(kCode, "solved");
  Close();
}

void TSurgeonPuzzle::ApplyColors() {
  for (int k = 0; k < 4; ++k) {
    mColorState[k] &= 3;  // mends a state indexing past the colour table
    mColors[k]->mSpec.color = kColours[mColorTable[k][mColorState[k]]];
  }
}

// The index names the bolt for kind 0 and the panel for kind 1; the other kinds ignore it. There
// is one shared timer and no queue, so a caller must make sure that nothing is running, or the
// running animation is lost.
void TSurgeonPuzzle::StartAnim(int kind, int index) {
  bBusy = true;
  mAnimKind = kind;
  mAnimTime = kAnims[kind].duration;
  if (kAnims[kind].sound) PlayPuzzleSound(kAnims[kind].sound);
  if (kind == 0) {
    mScrewBolt = mBolts[index];
    mScrewFinger0 = mFingers[0][index][0];
    mScrewFinger1 = mFingers[0][index][1];
  }
  if (kind == 1) {
    mMovingHand = mHands[index];
    mHandHome = kHome[index];
    mHandAway = kAway[index];
  }
}

void TSurgeonPuzzle::StartShake(const char* message) {
  StartAnim(3, 0);
  PostOverlayMessage(message, 6.0);
}

void TSurgeonPuzzle::UnscrewBolt(int k) {
  if (bBusy || mStage != 0 || bBoltOut[k] || !mBolts[k]->IsVisible()) return;
  bShakeHint = false;
  // Marked as out at the start of the turn, while the sprite is hidden at its end, so a save in
  // between already counts the bolt.
  bBoltOut[k] = true;
  MoveTo(mScrewdriver, kBoltAt[k][0] + 20, kBoltAt[k][1] + 21);
  mScrewdriver->SetVisible(true);
  mScrewdriver->SetFrame(0);
  // The item leaves the hand while the animated screwdriver is shown at the bolt; StepScrew puts
  // it back.
  ClearHand();
  StartAnim(0, k);
  SetCursor(ECursor::kNormal);
}

void TSurgeonPuzzle::PressSign(int j) {
  if (bBusy || mStage != 1) return;
  PlayPuzzleSound("surgeon.button.p2");
  if (mSignProgress < 4 && j == mSignOrder[mSignProgress]) {
    ShowFinger(1, j, true);
    mSignLights[j]->SetVisible(true);
    if (++mSignProgress == 4) StartAnim(1, 1);
  } else if (mSignProgress > 0) {
    for (int f = 0; f < 4; ++f) {
      ShowFinger(1, f, false);
      mSignLights[f]->SetVisible(false);
    }
    mSignProgress = 0;
  }
}

void TSurgeonPuzzle::StepLight(int k) {
  if (bBusy || mStage != 2) return;
  PlayPuzzleSound("surgeon.button.p3");
  // The states run in a circle, so a light clicked past 0 needs four more clicks to return to it.
  mColorState[k] = (mColorState[k] + 1) % 4;
  ApplyColors();
  if (mColorState[0] || mColorState[1] || mColorState[2] || mColorState[3]) return;
  for (int j = 0; j < 4; ++j) ShowFinger(2, j, true);
  PlayPuzzleSound("surgeon.finger_move");
  StartAnim(1, 2);
}

void TSurgeonPuzzle::SwitchSlider(int slider) {
  // EndSwitch clears bScalpelLocked once all sliders are on their second side, so a solved lock
  // can't be switched back.
  if (bBusy || mStage != 3 || !bScalpelLocked) return;
  for (int k = 0; k < 4; ++k)
    if (kSliderGroups[slider] & (1 << k)) bSliderMoving[k] = true;
  StartAnim(4, 0);
}

void TSurgeonPuzzle::TakeScalpel() {
  // Kind 2 lasts 0 seconds, so the next tick ends it and OnTimer closes the puzzle.
  if (!bBusy && bWon) StartAnim(2, 3);
}

bool TSurgeonPuzzle::OnMouseDown(LS50::TPoint p) {
  if (LeaveToDisplay(p)) return false;
  if (bBusy) return false;
  if (mStage == 0) {
    const LS50::str item = HeldItem();
    if (item.ByteLength() != 0 && item != kScrewdriver) {
      PostOverlayMessage("universal.wrong", 6.0);
      return true;
    }
    if (item.ByteLength() != 0) {
      const LS50::TPoint moved(p.x + 118, p.y - 74);
      // UnscrewBolt sets bBusy, which ends the loop, so one click turns at most one bolt.
      for (int k = 0; k < 4 && !bBusy; ++k)
        if (HitsIn(mBolts[k], mHands[0], moved, 200, -1)) UnscrewBolt(k);
    }
  } else if (mStage == 1) {
    for (int j = 0; j < 4; ++j)
      if (HitsIn(mSigns[j], mHands[1], p, 200, -1)) PressSign(j);
  } else if (mStage == 2) {
    for (int k = 0; k < 4; ++k)
      if (HitsIn(mColors[k], mHands[2], p, 200, -1)) StepLight(k);
  } else if (mStage == 3 && bScalpelLocked) {
    bool any = false;
    for (int k = 0; k < 4; ++k)
      if (HitsIn(mSliders[k], mHands[3], p, 200, -1)) {
        // Groups are merged rather than flipped one after another: if a click hits two sliders, a
        // slider in both groups still moves once.
        for (int m = 0; m < 4; ++m)
          if (kSliderGroups[k] & (1 << m)) bSliderMoving[m] = true;
        any = true;
      }
    if (any) StartAnim(4, 0);
  }
  const bool onScalpel = HitsIn(mScalpel, nullptr, p, 200, -1);
  // Mends a shake started over an animation this click started, which cut a
  // bolt or slider short and left it half-way for good.
  if (bShakeHint) {
    if (!bBusy) StartShake("ch1.bg47.puzzle_shake");
  } else if (bScalpelLocked && onScalpel && !bBusy) {
    bool onPanel = false;
    // A scalpel covered by a panel at this point doesn't react; the shake is for a click on its
    // bare part while it is still locked.
    for (const auto& hand : mHands) onPanel = onPanel || HitsIn(hand, nullptr, p, 200, -1);
    if (!onPanel) StartShake("ch1.bg47.puzzle_shake2");
  }
  if (bWon && onScalpel) TakeScalpel();
  return false;
}

bool TSurgeonPuzzle::OnMouseMove(LS50::TPoint p) {
  if (bBusy) return true;
  if (bPanelsClosed) {
    if (HitsIn(mHands[0], nullptr, p, 200, -1)) {
      SetCursor(ECursor::kPuzzle);
      return true;
    }
    SetCursor(ECursor::kNormal);
  }
  if (!HitsIn(mScalpel, nullptr, p, 200, -1)) {
    SetCursor(ECursor::kNormal);
    return false;
  }
  // Over a part of the scalpel hidden by a panel, the cursor is left as it is.
  for (const auto& hand : mHands)
    if (HitsIn(hand, nullptr, p, 200, -1)) return false;
  SetCursor(ECursor::kTake);
  return true;
}

// The sides flip here and not at the click, because StepSwitch needs the old side as the starting
// point throughout the movement.
void TSurgeonPuzzle::EndSwitch() {
  for (int k = 0; k < 4; ++k) {
    if (!bSliderMoving[k]) continue;
    bSliderMoving[k] = false;
    bSliderSide[k] = !bSliderSide[k];
    const LS50::TVec2 at = SliderPos(k, bSliderSide[k]);
    MoveTo(mSliders[k], at.x, at.y);
  }
  const bool all = bSliderSide[0] && bSliderSide[1] && bSliderSide[2] && bSliderSide[3];
  for (int k = 0; k < 4; ++k) ShowFinger(3, k, bSliderSide[k]);
  // Mends a passing "1" firing the scene's triggers on an unsolved switch:
  // each state is written once, with its final value.
  bWon = all;
  bScalpelLocked = !all;
  SetState("surgeon.slider.state", all ? "0" : "1");
  SetState("surgeon.win.state", all ? "1" : "0");
}

// The time is held at 0 on the last tick. The step methods call this first and then place their
// sprites, so the final pose is exact however long the frame was. bBusy is cleared here, which
// lets a step start the next animation straight away.
bool TSurgeonPuzzle::StepAnim(float dt) {
  mAnimTime -= dt;
  if (mAnimTime > 0) return false;
  mAnimTime = 0;
  bBusy = false;
  return true;
}

bool TSurgeonPuzzle::StepScrew(float dt) {
  const bool ended = StepAnim(dt);
  LS50::TMat3& m = mScrewBolt->mSpec.matrix;
  // Assigning a rotation replaces the whole matrix, so the position is kept aside and put back.
  const LS50::TVec2 at = m.GetPosition();
  m = LS50::RotationMatrix(float((1 - mAnimTime) * -2 * kPi));
  m.SetPosition(at);
  // Frames run from 0 to 14: at 0.5 seconds left it is int(7.5) = 7, and at 0 the result 15 is
  // held to 14.
  mScrewdriver->SetFrame(std::min(14, int(15 - 15 * mAnimTime)));
  if (!ended) return false;
  mScrewdriver->SetVisible(false);
  PutInHand(kScrewdriver);
  mScrewFinger0->SetVisible(false);
  mScrewFinger1->SetVisible(true);
  mScrewBolt->SetVisible(false);
  if (bBoltOut[0] && bBoltOut[1] && bBoltOut[2] && bBoltOut[3]) {
    ClearHand();
    RemoveFromInventory(kScrewdriver);
    // Has to come after StepAnim, which would otherwise clear the bBusy set here.
    StartAnim(1, 0);
  }
  return true;
}

bool TSurgeonPuzzle::StepHandMove(float dt) {
  const bool ended = StepAnim(dt);
  // Runs from 1 at home down to 0 away.
  const float t = mAnimTime / 3;
  LS50::TVec2 d = mHandAway - mHandHome;
  d.Normalize();
  d = d * 1.5f;
  const LS50::TVec2 across(-d.y, d.x);
  // A straight path with a sideways tremble of 1.5 pixels, 15 swings over the 3 seconds. The sine
  // is zero at t = 0, so the panel stops exactly at its away position.
  const LS50::TVec2 at = mHandAway * (1 - t) + mHandHome * t + across * float(std::sin(t * kPi * 30));
  MoveTo(mMovingHand, at.x, at.y);
  if (!ended) return false;
  bPanelsClosed = false;
  SetState("surgeon.handmove.state", "0");
  ++mStage;
  SetState(kCode, LS50::str::Printf("%d", mStage));
  return true;
}

bool TSurgeonPuzzle::StepShake(float dt) {
  const bool ended = StepAnim(dt);
  // Swings 4 pixels to each side, 8 times a second, and reaches 0 with the timer, so everything
  // ends at home.
  const LS50::TVec2 offset(float(4 * std::sin(16 * kPi * mAnimTime)), 0);
  // Starts at mStage because the panels before it have already slid away and would be pulled back
  // to their homes.
  for (int i = mStage; i < 4; ++i) MoveTo(mHands[i], kHome[i].x + offset.x, kHome[i].y);
  MoveTo(mScalpel, 456 + offset.x, 110);
  return ended;
}

bool TSurgeonPuzzle::StepSwitch(float dt) {
  const bool ended = StepAnim(dt);
  for (int k = 0; k < 4; ++k) {
    if (!bSliderMoving[k]) continue;
    // The share of the second side. For a slider on its first side it goes from 1 - 2 * 0.5 = 0 to
    // 1, and for one on its second side from 1 to 0.
    const float a = bSliderSide[k] ? 2 * mAnimTime : 1 - 2 * mAnimTime;
    const LS50::TVec2 at = SliderPos(k, false) * (1 - a) + SliderPos(k, true) * a;
    MoveTo(mSliders[k], at.x, at.y);
  }
  if (ended) EndSwitch();
  return ended;
}

bool TSurgeonPuzzle::OnTimer() {
  const float dt = FrameSeconds();
  if (bBusy) {
    switch (mAnimKind) {
      case 0:
        StepScrew(dt);
        break;
      case 1:
        StepHandMove(dt);
        break;
      case 2:
        if (StepAnim(dt)) {
          bSolved = true;
          SetState(kCode, "solved");
          Close();
          // Leaves at once after Close, without touching the shine.
          return false;
        }
        break;
      case 3:
        StepShake(dt);
        break;
      case 4:
        StepSwitch(dt);
        break;
      default:
        break;
    }
  }
  mShineTime += dt;
  if (mShineTime > 5) mShineTime = 0;
  // The cut to a whole number makes the shine change in steps: at 4.6 seconds n is int(2.1) = 2
  // and alpha is 1 - 2 / 3.5, about 0.43. Alpha is 1 while the time is within a second of 2.5.
  const int n = int(mShineTime - 2.5f);
  mShine->mSpec.alpha = 1 - float(std::abs(n)) / 3.5f;
  return true;
}
