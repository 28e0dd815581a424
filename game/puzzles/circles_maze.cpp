#include "puzzles/circles_maze.h"

#include <algorithm>
#include <cmath>

// The slider's places:
//  1 centre; 2, 3 ends of the middle disc's arc 18 (local slots 5 and 4,
//  radius 215); 4, 5 ends of the outer disc's arc 19 (local slots 4 and 7,
//  radius 320); 6, 7 inner channels at screen slots 0 and 5; 8, 9, 10, 14,
//  15, 16 middle channels at local slots 5, 4, 3, 0, 6, 7; 11, 12, 13, 17
//  outer channels at local slots 4, 7, 0, 1 (13 is the exit); 20, 21 the
//  middle disc's turning points (local slots 6 and 7), 22 the outer's
//  (local slot 1); 23 escaped.

namespace {

const float kPi = 3.14159265f;
const float kTwoPi = 2 * kPi;
const float kSlot = kPi / 4;
const float kDeg = kPi / 180;
const float kMiddleCheckpoint = 203.5f;
const float kOuterCheckpoint = 4.32f;

float Wrap2Pi(float a) {
  if (a < 0) a += kTwoPi;
  if (a > kTwoPi) a -= kTwoPi;
  return a;
}

int Wrap8(int k) { return ((k % 8) + 8) % 8; }

bool OnMiddle(int s) {
  switch (s) {
    case 2: case 3: case 8: case 9: case 10: case 14: case 15: case 16: case 18: case 20: case 21:
      return true;
    default:
      return false;
  }
}

bool OnOuter(int s) {
  switch (s) {
    case 4: case 5: case 11: case 12: case 13: case 17: case 19: case 22:
      return true;
    default:
      return false;
  }
}

// Outward directions of the channels by local slot (y down); slot 2 has none.
const LS50::TVec2 kOutward[8] = {{0, -1}, {1, -1}, {0, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

}  // namespace

const LS50::TVec2 TCirclesMaze::kCentrePoint(600, 383);

const int TCirclesMaze::kPassage[4][8] = {
    {6, 0, 0, 0, 0, 7, 0, 0},     // inner disc, by screen slot
    {14, 0, 0, 10, 0, 8, 15, 0},  // middle disc's inner rim, by local slot
    {14, 0, 0, 10, 9, 0, 0, 16},  // middle disc's outer rim
    {13, 17, 0, 0, 11, 0, 0, 12}, // outer disc's inner rim
};

TCirclesMaze::TCirclesMaze() {
  PlaceDisc(1, 7);
  PlaceDisc(2, 4);
}

void TCirclesMaze::PlaceDisc(int disc, int pos, float freeAngle) {
  discPos[disc] = pos;
  discAngle[disc] = pos >= 0 ? float(pos) * kSlot : freeAngle;
}

LS50::TVec2 TCirclesMaze::SliderAt() const {
  return kCentrePoint + LS50::TVec2(std::sin(sliderAngle), -std::cos(sliderAngle)) * sliderRadius;
}

float TCirclesMaze::AngleOf(LS50::TVec2 p) {
  const float c = (p - kCentrePoint).Length();
  // At the centre pixel the angle is undefined; acos(x / 0) would poison
  // every angle after it.
  if (c < 1e-4f) return 0;
  const float a = std::acos(std::max(-1.0f, std::min(1.0f, (kCentrePoint.y - p.y) / c)));
  return p.x < kCentrePoint.x ? kTwoPi - a : a;
}

void TCirclesMaze::TurnDisc(int disc, float d) {
  discAngle[disc] = Wrap2Pi(discAngle[disc] + d);
  sliderAngle = Wrap2Pi(sliderAngle + d);
  const float m = std::fmod(discAngle[disc], kSlot);
  snapped = false;
  if (m < 0.1f || m > kSlot - 0.1f) {
    discPos[disc] = 0;
    for (int i = 0; i < 8; ++i)
      if (std::fabs(float(i) * kSlot - discAngle[disc]) < 0.1f) {
        discPos[disc] = i;
        break;
      }
    snapped = true;
  } else {
    discPos[disc] = -1;
  }
}

void TCirclesMaze::SnapDisc() {
  if (!snapped) return;
  int disc = 0, offset = 0;
  switch (state) {
    case 20: disc = 1, offset = 6; break;
    case 21: disc = 1, offset = 7; break;
    case 22: disc = 2, offset = 1; break;
    default: return;
  }
  discAngle[disc] = float(discPos[disc]) * kSlot;
  sliderAngle = float(Wrap8(discPos[disc] + offset)) * kSlot;
}

void TCirclesMaze::SettleDiscs() {
  for (int disc = 1; disc <= 2; ++disc) {
    if (discPos[disc] >= 0) continue;
    discPos[disc] = Wrap8(int(std::lround(discAngle[disc] / kSlot)));
    const bool onIt = disc == 1 ? (state == 20 || state == 21) : state == 22;
    if (onIt) {
      snapped = true;
      SnapDisc();
    } else {
      discAngle[disc] = float(discPos[disc]) * kSlot;
    }
  }
}

int TCirclesMaze::Passage(int row, int localSlot) const { return kPassage[row][Wrap8(localSlot)]; }

void TCirclesMaze::Arc(float d, float cwEnd, int cwState, bool cwOnZero, float ccwEnd, int ccwState, bool ccwOnZero,
                       float A) {
  sliderAngle = Wrap2Pi(sliderAngle + d);
  if (d > 0) {
    const float end = std::fmod(cwEnd + A, kTwoPi);
    if (cwOnZero ? sliderAngle - d < 0 : sliderAngle > end) {
      sliderAngle = cwOnZero ? 0 : end;
      state = cwState;
    }
  } else if (d < 0) {
    const float end = std::fmod(ccwEnd + A, kTwoPi);
    if (ccwOnZero ? sliderAngle - d > kTwoPi : sliderAngle < end) {
      sliderAngle = ccwOnZero ? 0 : end;
      state = ccwState;
    }
  }
}

int TCirclesMaze::Step(LS50::TVec2 D, float d) {
  const int before = state;
  const float r0 = sliderRadius, a0 = sliderAngle;
  const int result = MoveState(D, d);
  if (result) return result;
  // The checkpoints stop the slider on them, in their own channel: a step
  // long enough to cross one and leave the channel too would otherwise put
  // the slider at the checkpoint's radius or angle while its state names
  // the next place, where it would be drawn off its channel.
  if (before == kChannel10 && !leftOpen &&
      ((r0 < kMiddleCheckpoint && sliderRadius >= kMiddleCheckpoint) ||
       (r0 > kMiddleCheckpoint && sliderRadius <= kMiddleCheckpoint))) {
    sliderRadius = kMiddleCheckpoint;
    state = kChannel10;
    leftOpen = true;
    return kLeftOpened;
  }
  if (before == kArc19 && !rightOpen &&
      ((a0 < kOuterCheckpoint && kOuterCheckpoint <= sliderAngle) ||
       (a0 > kOuterCheckpoint && kOuterCheckpoint >= sliderAngle))) {
    sliderAngle = kOuterCheckpoint;
    state = kArc19;
    rightOpen = true;
    return kRightOpened;
  }
  return kMoved;
}

int TCirclesMaze::MoveState(LS50::TVec2 D, float d) {
  const float len = D.Length();
  // A move of no length (a second event within the same millisecond) has
  // no direction: it lies in no sector, and only the pointer's turn acts.
  const bool directed = len > 0;
  float e = directed ? std::acos(std::max(-1.0f, std::min(1.0f, -D.y / len))) : 0;
  if (D.x < 0) e = kTwoPi - e;
  LS50::TVec2 f = D;
  const int disc = OnMiddle(state) ? 1 : OnOuter(state) ? 2 : 0;
  if (disc) {
    const float A = discAngle[disc];
    e = std::fmod(e + kTwoPi - A, kTwoPi);
    f = LS50::TVec2(D.x * std::cos(A) + D.y * std::sin(A), -D.x * std::sin(A) + D.y * std::cos(A));
  }
  const float eDeg = e / kDeg;
  auto sector = [eDeg, directed](int s) {
    if (!directed) return false;
    if (s == 0) return eDeg < 22.5f || eDeg > 337.5f;
    return eDeg > float(s) - 22.5f && eDeg < float(s) + 22.5f;
  };
  auto step = [&f](int L) {
    const LS50::TVec2 v = kOutward[L];
    return (f.x * v.x + f.y * v.y) / v.Length();
  };
  float& r = sliderRadius;
  const int middle = discPos[1], outer = discPos[2];
  // Along a channel towards a neighbouring disc: a wall holds the slider at
  // `wall`; an opening hands it on once it passes `edge`.
  auto throughRim = [&](int n, bool outward, float wall, float edge) {
    if (n == 0)
      r = outward ? std::min(r, wall) : std::max(r, wall);
    else if (outward ? r > edge : r < edge)
      state = n;
  };
  // Along a channel to its own end point.
  auto toEnd = [&](bool outward, float end, int next) {
    if (outward ? r > end : r < end) {
      r = end;
      state = next;
    }
  };
  switch (state) {
    case 1:
      if (sector(0)) {
        r = std::min(step(0), 110.0f);
        sliderAngle = 0;
        state = 6;
      } else if (sector(225)) {
        r = std::min(step(5), 110.0f);
        sliderAngle = 5 * kSlot;
        state = 7;
      }
      break;
    case 2:
      if (sector(45)) {
        r = std::max(r + step(5), 174.0f);
        state = 8;
      } else if (sector(135)) {
        state = 18;
      }
      break;
    case 3:
      if (sector(180)) {
        r = std::min(r + step(4), 231.0f);
        state = 9;
      } else if (sector(270)) {
        state = 18;
      }
      break;
    case 4:
      if (sector(0)) {
        r = std::max(r + step(4), 287.0f);
        state = 11;
      } else if (sector(270)) {
        state = 19;
      }
      break;
    case 5:
      if (sector(135)) {
        r = std::max(r + step(7), 287.0f);
        state = 12;
      } else if (sector(225)) {
        state = 19;
      }
      break;
    case 6:
      if (sector(0)) {
        r += step(0);
        throughRim(Passage(1, 0 - middle), true, 118, 146);
      } else if (sector(180)) {
        r += step(0);
        if (r < 0) r = 0, state = 1;
      }
      break;
    case 7:
      if (sector(225)) {
        r += step(5);
        throughRim(Passage(1, 5 - middle), true, 118, 146);
      } else if (sector(45)) {
        r += step(5);
        if (r < 0) r = 0, state = 1;
      }
      break;
    case 8:
      if (sector(225)) {
        r += step(5);
        toEnd(true, 215, 2);
      } else if (sector(45)) {
        r += step(5);
        throughRim(Passage(0, 5 + middle), false, 174, 146);
      }
      break;
    case 9:
      if (sector(180)) {
        r += step(4);
        throughRim(Passage(3, 4 + middle - outer), true, 231, 259);
      } else if (sector(0)) {
        r += step(4);
        toEnd(false, 215, 3);
      }
      break;
    case 10:
      if (sector(135)) {
        r += step(3);
        throughRim(Passage(3, 3 + middle - outer), true, 231, 259);
      } else if (sector(315)) {
        r += step(3);
        throughRim(Passage(0, 3 + middle), false, 174, 146);
      }
      break;
    case 11:
      if (sector(180)) {
        r += step(4);
        toEnd(true, 320, 4);
      } else if (sector(0)) {
        r += step(4);
        throughRim(Passage(2, 4 + outer - middle), false, 287, 259);
      }
      break;
    case 12:
      if (sector(315)) {
        r += step(7);
        toEnd(true, 320, 5);
      } else if (sector(135)) {
        r += step(7);
        throughRim(Passage(2, 7 + outer - middle), false, 287, 259);
      }
      break;
    case 13:
      if (sector(0)) {
        r += step(0);
        if (leftOpen && rightOpen) {
          if (r > 370) state = kEscaped;
        } else {
          r = std::min(r, 330.0f);
        }
      } else if (sector(180)) {
        r += step(0);
        throughRim(Passage(2, 0 + outer - middle), false, 287, 259);
      }
      break;
    case 14:
      if (sector(0)) {
        r += step(0);
        throughRim(Passage(3, 0 + middle - outer), true, 231, 259);
      } else if (sector(180)) {
        r += step(0);
        throughRim(Passage(0, middle), false, 174, 146);
      }
      break;
    // Short channels from a turning point: past the rim the slider enters
    // what the table names there. The disc it came through cannot have
    // turned meanwhile, so that is always an opening in play.
    case 15:
      if (sector(270)) {
        r += step(6);
        toEnd(true, 180, 20);
      } else if (sector(90)) {
        r += step(6);
        if (r < 146) state = Passage(0, 6 + middle);
      }
      break;
    case 16:
      if (sector(135)) {
        r += step(7);
        toEnd(false, 215, 21);
      } else if (sector(315)) {
        r += step(7);
        if (r > 259) state = Passage(3, 7 + middle - outer);
      }
      break;
    case 17:
      if (sector(45)) {
        r += step(1);
        toEnd(true, 295, 22);
      } else if (sector(225)) {
        r += step(1);
        if (r < 259) state = Passage(2, 1 + outer - middle);
      }
      break;
    case 18:
      Arc(d, 225 * kDeg, 2, middle == 3, 180 * kDeg, 3, middle == 4, discAngle[1]);
      break;
    case 19:
      Arc(d, 5.4977875f, 5, outer == 1, 180 * kDeg, 4, outer == 4, discAngle[2]);
      break;
    case 20:
      if (middle != -1 && Passage(0, 6 + middle) != 0 && sector(90)) {
        SnapDisc();
        r = std::max(r + step(6), 174.0f);
        state = 15;
      } else {
        TurnDisc(1, d);
      }
      break;
    case 21:
      if (middle != -1 && Passage(3, 7 + middle - outer) != 0 && sector(315)) {
        SnapDisc();
        r = std::min(r + step(7), 231.0f);
        state = 16;
      } else {
        TurnDisc(1, d);
      }
      break;
    case 22:
      if (outer != -1 && Passage(2, 1 + outer - middle) != 0 && sector(225)) {
        SnapDisc();
        r = std::max(r + step(1), 287.0f);
        state = 17;
      } else {
        TurnDisc(2, d);
      }
      break;
    case kEscaped:
      return kWin;
    default:
      break;
  }
  return kMoved;
}
