#pragma once
// The game's lightweight button: not a window but an object that a window
// owns and feeds with its own mouse events (points in the button's space).
// Four state sprites (normal, on, pressed, disabled); push, toggle or radio
// behaviour; hit test by a rectangle or by the current sprite's pixels.
// Clicks show in the results of the mouse operations and run Execute.
//
// Push: a press arms it, the release over it shows the "on" look, and the
// next move over it runs Execute; a move off it in between drops the click.
// Main thread only; the owner keeps the radio group and the button.

#include <list>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "render/animated_sprite.h"

class TMyButton {
 public:
  enum EState { kNormal = 0, kOn = 1, kPressed = 2, kDisabled = 3 };

  TMyButton();
  // Virtual: owners delete derived buttons through this type; a plain
  // destructor left their own parts undestroyed (undefined behaviour).
  virtual ~TMyButton();
  TMyButton(const TMyButton&) = delete;
  TMyButton& operator=(const TMyButton&) = delete;

  // Drawing mode: draws the current state's sprite. Sprite-tree mode: only
  // shows the current state's sprite and hides the others.
  virtual void Draw();
  // The click's action; nothing here.
  virtual void Execute() {}

  // 0 push, 1 toggle, 2 radio; other values change nothing.
  void SetType(int type);
  const LS50::str& GetType() const { return mKind; }
  void SetName(const LS50::str& name) { mName = name; }
  const LS50::str& GetName() const { return mName; }
  void SetChecked(bool on) { mOn = on; }
  bool IsChecked() const { return mOn; }
  // Moves all four state sprites there.
  void SetPosition(int x, int y);
  // Hit rectangle from two corners, relative to the position.
  void SetRect(int x1, int y1, int x2, int y2);
  // Also resets the hit rectangle to the texture's size at (0, 0).
  void SetStateTexture(const LS50::TTexturePtr& texture, int index);
  // The alpha of the chosen sprites (never the disabled one).
  void SetAlpha(float alpha, bool normal, bool on, bool pressed);
  float GetAlpha() const { return mAlpha; }

  bool OnMouseMove(LS50::TPoint p);
  bool OnMouseDown(LS50::TPoint p);
  bool OnMouseUp(LS50::TPoint p);

  // The index of the state sprite that shows now (0 to 2).
  int GetState() const;
  bool HitTest(LS50::TPoint p);
  struct THitRect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  const THitRect& GetHitRect() const { return mHitRect; }
  int GetX() const { return mX; }
  int GetY() const { return mY; }
  char GetPushState() const { return mPushState; }

  // Owners read and set the public fields directly.
  std::list<TMyButton*> mRadioGroup;  // not owned

 private:
  float mAlpha = 1.0f;
  LS50::str mKind;
  LS50::str mName;
  int mX = 0, mY = 0;
  THitRect mHitRect;  // relative to the position

 public:
  LS50::TAnimatedSpritePtr mStateSprites[4];

 private:
  char mPushState = 'n';
  char mToggleState = '1';
  bool mOn = false;

 public:
  bool mEnabled = true;

 private:
  bool mPressed = false;

 public:
  bool mRectHitTest = true;
  bool mSpriteTreeMode = false;
};
