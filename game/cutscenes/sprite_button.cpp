/*
 * Keeps three pictures under one root sprite and shows the one that matches the state. The
 * constructor makes the root, Build fills it with pictures and texts, and SetText comes after
 * Build because it writes only to texts that exist. Mouse handlers test the point against a
 * picture, then change the state; a click needs a press remembered in bPressSeen and a later
 * release.
 */
#include "cutscenes/sprite_button.h"

#include "media/resource_manager.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "ui/text_sprite.h"

using LS50::str;

// Init is virtual, but called from a constructor it runs this class's version, not an override.
TSpriteButton::TSpriteButton(const LS50::TVec2& position) : mPosition(position) { Init(); }

TSpriteButton::~TSpriteButton() = default;

void TSpriteButton::Init() {
  bEnabled = true;
  // Starting as pressed makes the SetState(kNormal) at the end of the first Build a real change;
  // with kNormal here it would return early and set no picture's visibility.
  mState = kPressed;
  mRoot = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mRoot->mSpec.matrix.row[2] = LS50::TVec3(mPosition.x, mPosition.y, 1);
}

void TSpriteButton::Build(const str& normal, const str& pressed, const str& hover) {
  TResourceManager* resources = TResourceManager::Instance();
  mNormal = LS50::TSprite::Create(0, resources->GetTexture(normal));
  mPressed = LS50::TSprite::Create(0, resources->GetTexture(pressed));
  mHover = LS50::TSprite::Create(0, resources->GetTexture(hover));
  mRoot->RemoveChildren();
  mRoot->AddChild(mNormal, false);
  mRoot->AddChild(mPressed, false);
  mRoot->AddChild(mHover, false);
  const LS50::TTexturePtr& texture = mNormal->GetTexture();
  // The texts take the normal picture's size, or 0 by 0 when it has no texture.
  const int width = texture ? static_cast<int>(texture->GetWidth()) : 0;
  const int height = texture ? static_cast<int>(texture->GetHeight()) : 0;
  const LS50::TColor colour(165 / 255.0f, 220 / 255.0f, 241 / 255.0f, 1.0f);
  boost::shared_ptr<LS50::TTextSprite>* texts[] = {&mNormalText, &mHoverText, &mPressedText};
  for (auto* text : texts) {
    *text = LS50::TTextSprite::Create(width, height, 0, "fonts/trajanpro.mvec", 24, colour, 0);
    (*text)->SetAlignment(5);
  }
  mNormal->AddChild(mNormalText, false);
  mPressed->AddChild(mPressedText, false);
  mHover->AddChild(mHoverText, false);
  SetState(kNormal);
}

void TSpriteButton::SetText(const str& text) {
  // mText keeps the outline markup, so GetText returns the wrapped text.
  mText = str("<outline color=\"322107\" size=1>") + text + "</outline>";
  for (auto* sprite : {mNormalText.get(), mPressedText.get(), mHoverText.get()})
    if (sprite) sprite->SetText(mText);
}

void TSpriteButton::SetAlpha(float alpha) {
  for (LS50::TSprite* sprite : {mNormal.get(), mPressed.get(), mHover.get(), mRoot.get(),
                                static_cast<LS50::TSprite*>(mNormalText.get()),
                                static_cast<LS50::TSprite*>(mHoverText.get()),
                                static_cast<LS50::TSprite*>(mPressedText.get())})
    if (sprite) sprite->mSpec.alpha = alpha;
}

void TSpriteButton::SetState(int state) {
  if (state == mState) return;
  mState = state;
  LS50::TSprite* pictures[] = {mNormal.get(), mPressed.get(), mHover.get()};
  for (int i = 0; i < 3; ++i)
    if (pictures[i]) pictures[i]->SetVisible(i == state);
}

bool TSpriteButton::Hits(const boost::shared_ptr<LS50::TSprite>& picture, const LS50::TPoint& point) const {
  // The root's spec goes along because the button's position is set on the root, not on the
  // pictures.
  return picture && picture->HitTest(point, mRoot->mSpec, 10, -1);
}

bool TSpriteButton::OnMouseDown(const LS50::TPoint& point) {
  if (!bEnabled) return false;
  if (!Hits(mState == kHover ? mHover : mNormal, point)) return false;
  // Set directly, not through SetState, so the picture on show stays as it is during the press.
  mState = kPressed;
  bPressSeen = true;
  return true;
}

bool TSpriteButton::OnMouseUp(const LS50::TPoint&) {
  const bool pressed = bPressSeen;
  // Cleared before any early return, so a press cannot linger and turn a later release into a
  // click.
  bPressSeen = false;
  if (!bEnabled || (mState != kPressed && mState != kHover)) return false;
  SetState(kNormal);
  return pressed;
}

bool TSpriteButton::OnMouseMove(const LS50::TPoint& point) {
  if (!bEnabled) return false;
  if (mState == kNormal) {
    if (Hits(mNormal, point)) SetState(kHover);
    return true;
  }
  if (mState == kHover) {
    if (Hits(mHover, point)) return true;
    SetState(kNormal);
    return false;
  }
  // While pressed, movement changes nothing; a release brings the state back to normal.
  return false;
}
