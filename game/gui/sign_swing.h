#pragma once
// A yellow card's sign sways now and then: after an idle spell of 3 to 6
// seconds it leans one way to a skew of 0.2, the other way to -0.2 and back
// upright, at a speed drawn afresh for each sway. The skew shifts the
// sign's x in proportion to its y, so it leans about its middle.

class TSignSwing {
 public:
  void Update(float seconds);
  float GetSkew() const { return bSwinging ? mSkew : 0.0f; }
  bool IsSwinging() const { return bSwinging; }

 private:
  void Rest();

  float mIdle = 0;
  float mIdlePeriod = 3;
  float mSpeed = 0.1f;
  float mSkew = 0;
  int mPhase = 0;
  bool bSwinging = false;
  bool bDrawn = false;  // the first rest is drawn on the first update
};
