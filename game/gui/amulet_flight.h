#pragma once
// The flights of a yellow card's amulet part: when the card opens, the part
// comes out of the amulet's middle (the slot) to its own place in three
// seconds, fading in; once found it glides back into the slot in a second,
// fading out. A part found while still coming out turns back from where it
// is. Positions are relative to the card view.

#include <tinyxml.h>

#include "core/base/vec.h"

class TAmuletFlight {
 public:
  static const LS50::TVec2 kSlot;

  void SetHome(const LS50::TVec2& home) { mHome = mPosition = home; }
  void Start();
  // Found: the glide into the slot begins.
  void Return();
  // True on the update the glide into the slot ends.
  bool Update(float seconds);

  bool IsComingOut() const { return bComingOut; }
  bool IsReturning() const { return bReturning; }
  bool IsHome() const { return bHome; }
  const LS50::TVec2& GetPosition() const { return mPosition; }
  // The part's alpha: rising while it comes out, falling while it returns,
  // 0 once it is back in the slot.
  float GetAlpha() const { return mAlpha; }
  // The light behind the part: it pulses (4 s up, 4 s down) whenever the
  // part is not coming out.
  float GetGlow() const { return mGlow; }
  float GetTimer() const { return mTimer; }
  // done: the part was found (back in the slot unless still gliding).
  void Load(const TiXmlElement* element, bool done);

 private:
  void PulseGlow(float seconds);

  LS50::TVec2 mHome{0, 0}, mPosition{0, 0};
  float mTimer = 0;
  float mAlpha = 1;
  float mGlow = 0;
  bool bGlowRising = true;
  bool bComingOut = false;
  bool bReturning = false;
  bool bHome = false;
};
