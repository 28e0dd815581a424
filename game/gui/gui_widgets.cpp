#include "gui/gui_widgets.h"

#include "base/script_messages.h"
#include "widgets/studio_logo.h"
#include "core/services/platform.h"
#include "gui/dialog_text_texture.h"
#include "gui/gui_text.h"
#include "media/resource_manager.h"
#include "render/renderer.h"
#include "ui/text_sprite.h"

namespace {

TTextureRefreshTask* Register(TTextureRefreshListenerInterface* listener) {
  auto* task = new TTextureRefreshTask(listener);
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->AddTextureRefreshTask(task);
  return task;
}

void Unregister(TTextureRefreshTask* task) {
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->RemoveTextureRefreshTask(task);
  delete task;
}

LS50::TColor Rgb(int r, int g, int b) { return LS50::TColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

LS50::TDrawSpec Plain() { return LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0); }

}  // namespace

TGuiLocation::TGuiLocation(const LS50::TVec2& position) : mPosition(position) {
  mRoot = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mCaptionSprite =
      LS50::TTextSprite::Create(80, 14, 5, "fonts/georgia.mvec", 12, Rgb(57, 57, 59), 0);
  // A text sprite stands centred on its position: the caption's middle is
  // over the middle of the name below it (15 + 160 / 2).
  mCaptionSprite->mSpec.matrix.SetPosition(LS50::TVec2(95, 501));
  mCaptionSprite->mSpec.blendMode = 0;
  mNameSprite = LS50::TSprite::Create(0, LS50::TTexturePtr());
  PlaceTopLeft(mNameSprite, 15, 514, 1.0f);
  mNameSprite->mSpec.blendMode = 0;
  mRoot->AddChild(mCaptionSprite, false);
  mRoot->AddChild(mNameSprite, false);
  SetPosition(position);
  RefreshTextures();
  mRefreshTask = Register(this);
}

TGuiLocation::~TGuiLocation() { Unregister(mRefreshTask); }

void TGuiLocation::SetPosition(const LS50::TVec2& position) {
  mPosition = position;
  mRoot->mSpec.matrix.SetPosition(position);
}

void TGuiLocation::RefreshTextures() {
  mCaptionSprite->SetText(GuiText("LOCATION_text"));
  SetLocationName(mName);
}

void TGuiLocation::SetLocationName(const LS50::str& name) {
  mName = name;
  mNameSprite->SetTexture(CreateTextTextureInBox(name, 160, 28, 21, Rgb(167, 164, 159), 5, "fonts/georgia.mvec"));
}

void TGuiLocation::Draw() { mRoot->Draw(Plain(), 2); }

void TGUIMMButton::Execute() {
  PostGamewindowMessage("Action", "Gui", "Pause", "", "", "", 0);
}

TGuiMainMenuButton::TGuiMainMenuButton(const LS50::TVec2& position)
    : mButton(new TGUIMMButton), mPosition(position), mRest(position), mRaised(position + LS50::TVec2(0, -10)) {
  mButton->SetPosition(int(position.x), int(position.y));
  // Only the picture's own pixels take the pointer, not its clear corners.
  mButton->mRectHitTest = false;
  RefreshTextures();
  mRefreshTask = Register(this);
}

TGuiMainMenuButton::~TGuiMainMenuButton() {
  Unregister(mRefreshTask);
  delete mButton;
}

void TGuiMainMenuButton::RefreshTextures() {
  TResourceManager* resources = TResourceManager::Instance();
  const LS50::str caption = GuiText("Menu_text");
  const char* keys[3] = {"MMButton_0", "MMButton_2", "MMButton_1"};
  for (int state = 0; state < 3; ++state) {
    LS50::TTexturePtr picture = resources->GetTexture(keys[state]);
    LS50::TTexturePtr baked =
        CreateTextTexture(caption, LS50::TVec2(6, 15), picture, 24, Rgb(3, 2, 3), 0, "fonts/trajanpro.mvec");
    // A picture missing from the resources bakes nothing: the state keeps the picture it had.
    if (baked) mButton->SetStateTexture(baked, state);
  }
}

void TGuiMainMenuButton::Update(float dt) {
  if (bHover && bRising) {
    mPosition.y -= mSpeed * dt;
    if (mPosition.y < mRaised.y) mPosition.y = mRaised.y, bRising = false;
  } else if (bSinking) {
    mPosition.y += mSpeed * dt;
    if (mPosition.y > mRest.y) mPosition.y = mRest.y, bSinking = false;
  } else {
    return;
  }
  mButton->SetPosition(int(mPosition.x), int(mPosition.y));
}

void TGuiMainMenuButton::Draw() { mButton->Draw(); }

// The display's events reach the push button crosswise: a move is its
// press (the pressed look while over it), a press completes its click (the
// "on" look) and a release is its move (the normal look again).
bool TGuiMainMenuButton::OnMouseDown(const LS50::TPoint& p) {
  const bool hit = mButton->HitTest(p);
  if (hit && mButton->mEnabled) {
    mButton->OnMouseUp(p);
    // The action runs now; its pending copy for the release is dropped, so
    // that one click posts one message.
    mButton->SetChecked(false);
    mButton->Execute();
  }
  return hit;
}

bool TGuiMainMenuButton::OnMouseUp(const LS50::TPoint& p) { return mButton->OnMouseMove(p); }

bool TGuiMainMenuButton::OnMouseMove(const LS50::TPoint& p) {
  bHover = bRising = mButton->OnMouseDown(p);
  bSinking = !bHover;
  return bHover;
}
