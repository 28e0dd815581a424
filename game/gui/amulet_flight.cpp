/*
 * Moves one amulet part between the slot and its home by a timer, easing position and alpha
 * together. Start begins the way out and Return the way back; Update steps whichever is running
 * and returns true once, when the return ends. SetHome has to come before Load, which falls back
 * to mHome when no position was saved.
 */
#include "gui/amulet_flight.h"

#include <algorithm>

#include "core/base/str.h"
#include "base/xml_attributes.h"

using LS50::TVec2;

namespace {
constexpr float kComeOutTime = 3.0f;
constexpr float kGlowSpeed = 0.25f;  // alpha per second

float SmoothStep(float u) {
  u = std::min(1.0f, std::max(0.0f, u));
  return u * u * (3 - 2 * u);
}

TVec2 Blend(const TVec2& a, const TVec2& b, float e) { return TVec2(a.x * (1 - e) + b.x * e, a.y * (1 - e) + b.y * e); }
}  // namespace

const TVec2 TAmuletFlight::kSlot(0, 100);

void TAmuletFlight::Start() {
  if (bReturning || bHome) return;
  bComingOut = true;
  mTimer = 0;
  mAlpha = 0;
  mPosition = kSlot;
}

// The timer counts 0 to 3 seconds on the way out but 0 to 1 on the way back. At 0.75 s out the
// part is a quarter through, so the return starts at 0.75; the easing curve is symmetric, so
// neither place nor alpha jumps.
void TAmuletFlight::Return() {
  if (bReturning || bHome) return;
  // Turning back half-way starts from the point reached.
  mTimer = bComingOut ? 1 - mTimer / kComeOutTime : 0;
  bComingOut = false;
  bReturning = true;
}

bool TAmuletFlight::Update(float seconds) {
  if (!bComingOut) PulseGlow(seconds);
  if (bReturning) {
    mTimer += seconds;
    const float e = SmoothStep(mTimer);
    mAlpha = 1 - e;
    mPosition = Blend(mHome, kSlot, e);
    if (mTimer < 1) return false;
    mAlpha = 0;
    mPosition = kSlot;
    bReturning = false;
    bHome = true;
    return true;
  }
  if (bComingOut) {
    mTimer += seconds;
    const float e = SmoothStep(mTimer / kComeOutTime);
    mPosition = Blend(kSlot, mHome, e);
    mAlpha = e;
    if (mTimer > kComeOutTime) {
      mTimer = 0;
      bComingOut = false;
      mPosition = mHome;
      mAlpha = 1;
    }
  }
  return false;
}

void TAmuletFlight::PulseGlow(float seconds) {
  mGlow += (bGlowRising ? 1 : -1) * seconds * kGlowSpeed;
  if (mGlow > 1) {
    mGlow = 1;
    bGlowRising = false;
  } else if (mGlow < 0) {
    mGlow = 0;
    bGlowRising = true;
  }
}

void TAmuletFlight::Load(const TiXmlElement* element, bool done) {
  bComingOut = XmlIsOne(element, "bAmuletStart");
  bReturning = XmlIsOne(element, "bVicherkivai");
  mTimer = XmlFloat(element, "mAmuletTimer");
  mAlpha = element->Attribute("malpha") ? std::clamp(XmlFloat(element, "malpha"), 0.0f, 1.0f) : 1.0f;
  const bool placed = element->Attribute("mx") && element->Attribute("my");
  mPosition = placed ? TVec2(float(XmlIntWithin(element, "mx", -kSavedCoordinateLimit, kSavedCoordinateLimit)),
                             float(XmlIntWithin(element, "my", -kSavedCoordinateLimit, kSavedCoordinateLimit)))
                     : mHome;
  // A part saved in mid-glide is not home yet, so Update still finishes the glide and reports its
  // end.
  bHome = done && !bReturning;
  if (bHome) mAlpha = 0;
}
