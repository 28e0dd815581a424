/*
 * Keeps the state of one button and turns its owner's mouse calls into looks and actions. The
 * three kinds share the handlers but not the state: push uses mPushState with mOn as the pending
 * click, toggle uses mToggleState, and radio uses mOn with mPressed. GetState maps these to a
 * sprite index, which both drawing and the pixel hit test read. Toggle and radio act on the
 * release, push on a move after it.
 */
#include "widgets/my_button.h"

#include "render/draw_spec.h"

using LS50::TDrawSpec;
using LS50::TPoint;
using LS50::TVec2;

namespace {
TDrawSpec DefaultSpec() { return TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0); }
}  // namespace

TMyButton::TMyButton() : mKind("push"), mName("") {
  for (auto& sprite : mStateSprites) {
    // Explicit centre (0, 0): the texture's top-left corner at the position.
    sprite = LS50::TAnimatedSprite::Create(0);
    sprite->mSpec = TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, TDrawSpec::kUseCentre);
    sprite->mSpec.blendMode = 0;
    sprite->mSpec.centre = TVec2(0, 0);
  }
}

TMyButton::~TMyButton() = default;

void TMyButton::SetType(int type) {
  static const char* const kKinds[] = {"push", "toggle", "radio"};
  if (type >= 0 && type <= 2) mKind = kKinds[type];
}

void TMyButton::SetPosition(int x, int y) {
  mX = x;
  mY = y;
  for (auto& sprite : mStateSprites) sprite->mSpec.matrix.SetPosition(TVec2(float(x), float(y)));
}

void TMyButton::SetRect(int x1, int y1, int x2, int y2) {
  mHitRect.x = x1;
  mHitRect.y = y1;
  mHitRect.width = x2 - x1;
  mHitRect.height = y2 - y1;
}

void TMyButton::SetStateTexture(const LS50::TTexturePtr& texture, int index) {
  // Mends: an index outside 0..3 wrote past the four state sprites.
  if (index < 0 || index > 3) return;
  mStateSprites[index]->SetTexture(texture);
  // The new texture's size replaces any rectangle set before, so SetRect has to come after the
  // last SetStateTexture.
  mHitRect = THitRect();
  // A missing picture comes as a null texture: its size would be read through null.
  mHitRect.width = texture ? int(texture->GetWidth()) : 0;
  mHitRect.height = texture ? int(texture->GetHeight()) : 0;
}

void TMyButton::SetAlpha(float alpha, bool normal, bool on, bool pressed) {
  mAlpha = alpha;
  if (normal) mStateSprites[kNormal]->mSpec.alpha = alpha;
  if (on) mStateSprites[kOn]->mSpec.alpha = alpha;
  if (pressed) mStateSprites[kPressed]->mSpec.alpha = alpha;
}

int TMyButton::GetState() const {
  // A push click goes through 'o' (pressed look) on the press, 'p' (on look) on the release and
  // back to 'n' on the next move over the button.
  if (mKind == "push") return mPushState == 'p' ? kOn : mPushState == 'o' ? kPressed : kNormal;
  if (mKind == "toggle") return mToggleState == '2' ? kOn : kNormal;
  return mOn ? kOn : mPressed ? kPressed : kNormal;
}

bool TMyButton::HitTest(TPoint p) {
  if (mRectHitTest) {
    const int left = mX + mHitRect.x, top = mY + mHitRect.y;
    // Right and bottom edges are outside: at mX 10 with a rectangle of x 0 and width 5, x 10 to 14
    // hit and 15 misses.
    return p.x >= left && p.x < left + mHitRect.width && p.y >= top && p.y < top + mHitRect.height;
  }
  return mStateSprites[GetState()]->HitTest(p, DefaultSpec(), 10, -1);
}

bool TMyButton::OnMouseMove(TPoint p) {
  const bool push = mKind == "push";
  if (HitTest(p)) {
    if (push) {
      mPushState = 'n';
      // Cleared before the action. Mends: an action that deleted the
      // button's owner left the flag to be written into freed memory.
      const bool execute = mOn;
      mOn = false;
      if (execute) Execute();
    }
    return true;
  }
  if (push) mOn = false;
  return false;
}

bool TMyButton::OnMouseDown(TPoint p) {
  if (!mEnabled) return false;
  const bool push = mKind == "push";
  if (HitTest(p)) {
    // A second press before the move that runs the first click finds mOn set and keeps the on
    // look.
    if (push)
      mPushState = mOn ? 'p' : 'o';
    else
      mPressed = true;
    return true;
  }
  if (push)
    mPushState = 'n';
  else
    mPressed = false;
  return false;
}

bool TMyButton::OnMouseUp(TPoint p) {
  if (!mEnabled || !HitTest(p)) return false;
  if (mKind == "push") {
    mPushState = 'p';
    mOn = true;
  } else if (mKind == "toggle") {
    mToggleState = mToggleState == '1' ? '2' : '1';
    Execute();
  } else if (!mOn) {
    // A radio button that is already on ignores the release. The others go off before Execute, so
    // the action finds the group already switched; the list may hold this button itself.
    mOn = true;
    for (TMyButton* other : mRadioGroup) {
      if (other != this) other->mOn = false;
    }
    Execute();
  }
  return true;
}

void TMyButton::Draw() {
  if (!mSpriteTreeMode) {
    const LS50::TAnimatedSpritePtr& sprite = mEnabled ? mStateSprites[GetState()] : mStateSprites[kDisabled];
    sprite->Draw(DefaultSpec(), -1);
    return;
  }
  // The loop covers indexes 0 to 2; the disabled sprite is switched separately on either branch.
  for (int i = kNormal; i <= kPressed; ++i) mStateSprites[i]->SetVisible(false);
  if (mEnabled) {
    mStateSprites[kDisabled]->SetVisible(false);
    mStateSprites[GetState()]->SetVisible(true);
  } else {
    mStateSprites[kDisabled]->SetVisible(true);
  }
}
