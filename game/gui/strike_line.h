#pragma once
// The stroke through a found name on a blue card. The last pick of a line
// draws the stroke from left to right in a second while a glow rides its
// tip, swelling and fading once (alpha min(1, 2 sin(pi p)), scale
// 1 + 0.3 sin(pi p)); a pick that leaves the line unfinished sends the same
// glow once along the line without a stroke. Times are seconds; places
// along the line are shares of the stroke's width.

class TStrikeLine {
 public:
  // The last pick: the stroke starts growing.
  void Start() { bStriking = true; }
  // A pick that leaves entries: a glow pass (it keeps its progress when
  // one already runs).
  void StartPass() { bPassing = true; }
  // The whole stroke at once (an instant pick, a restored done line).
  void Complete();
  // True on the update the stroke reaches its end.
  bool Update(float seconds);

  bool IsStriking() const { return bStriking; }
  bool IsPassing() const { return bPassing; }
  float GetProgress() const { return mProgress; }
  float GetGlowAlpha() const { return mGlowAlpha; }
  float GetGlowScale() const { return mGlowScale; }
  // Where the glow stands: at the stroke's tip while it grows, else where
  // the pass has carried it.
  float GetGlowAt() const { return mGlowAt; }

 private:
  float mProgress = 0;
  float mPass = 0;
  float mGlowAlpha = 0;
  float mGlowScale = 1;
  float mGlowAt = 0;
  bool bStriking = false;
  bool bPassing = false;
};
