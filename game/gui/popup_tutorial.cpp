/*
 * Shows a tip panel, with or without an arrow at a point of the screen, and closes it on a click.
 * The base class does the work: SetUp asks the subclass for the point, arrow and title through
 * ReadParams, lets TTipGeometry place the arrow and the panel, and calls the DecoratePanel hook
 * once the panel exists. SetupWindow and Resume both run SetUp and differ in the flags and alpha
 * they leave. Animate reads those flags: bDown raises the alpha, bUp without bWait lowers it, and
 * at zero it returns false.
 */
#include "gui/popup_tutorial.h"

#include <cmath>

#include "widgets/overlay_cursor.h"
#include "widgets/studio_logo.h"
#include "gui/dialog_text_texture.h"
#include "gui/hud_link.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"
#include "ui/text_graphic.h"

namespace {

const float kHalfPi = 1.5707963f;
const LS50::TDrawSpec kIdentity(LS50::TVec2(0, 0), 1.0f, 1.0f, 0);

LS50::TVec2 TextureSize(const LS50::TTexturePtr& texture) {
  return texture ? LS50::TVec2(float(texture->GetWidth()), float(texture->GetHeight())) : LS50::TVec2(0, 0);
}

const char* Bool(bool value) { return value ? "true" : "false"; }

}  // namespace

TTipGeometry TTipGeometry::For(const LS50::TVec2& point, bool arrow, const LS50::TVec2& arrowSize,
                               const LS50::TVec2& panelSize) {
  TTipGeometry g;
  if (!arrow) {
    g.panel = point;
    return g;
  }
  const int x = int(point.x), y = int(point.y);
  const bool left = x >= 0 && x <= 511, right = x >= 512 && x <= 1023;
  const bool upper = y >= 0 && y <= 429, lower = y >= 430 && y <= 767;
  // 3 and 4 are the upper left and right, 1 and 2 the lower ones, so the panel opens towards the
  // screen's middle. A point off the 1024 x 768 area falls back to 1.
  g.direction = left && upper ? 3 : left && lower ? 1 : right && upper ? 4 : right && lower ? 2 : 1;
  switch (g.direction) {
    case 3:
      g.arrowBase = LS50::TVec2(point.x + 105, point.y - 51);
      g.arrowAngle = kHalfPi;
      g.panel = LS50::TVec2(g.arrowBase.x + 30, g.arrowBase.y + 12);
      break;
    case 4:
      g.arrowBase = LS50::TVec2(point.x - 105, point.y + 51);
      g.arrowAngle = -kHalfPi;
      g.panel = LS50::TVec2(g.arrowBase.x - 406, g.arrowBase.y - 107);
      break;
    default:
      // The arrow stands unturned above the point, its lower edge 30 pixels clear of it, and the
      // panel 10 above the arrow. Direction 1 lines up the left edges, direction 2 the right ones.
      g.arrowBase = LS50::TVec2(point.x - 52, point.y - 30 - arrowSize.y);
      g.panel = LS50::TVec2(g.direction == 1 ? g.arrowBase.x : g.arrowBase.x + arrowSize.x - panelSize.x,
                            g.arrowBase.y - 10 - panelSize.y);
      break;
  }
  return g;
}

TPopUpTutorialBase::~TPopUpTutorialBase() = default;

LS50::str TPopUpTutorialBase::PartWords() const { return mText ? mText->GetText() : LS50::str(); }

void TPopUpTutorialBase::SetUp() {
  LS50::str title;
  bool arrow = false;
  ReadParams(&mPoint, &arrow, &title);
  bStarted = false;
  MakeWindow();
  mTextLabel = mParams ? mParams->GetStr("text") : LS50::str();
  MakeTexts(DialogText(mTextLabel), TitleText(title));
  TResourceManager* resources = TResourceManager::Instance();
  LS50::TTexturePtr arrowTexture = arrow ? resources->GetTexture("tips_arrow") : LS50::TTexturePtr();
  mGeometry = TTipGeometry::For(mPoint, arrow, TextureSize(arrowTexture),
                                LS50::TVec2(float(resources->GetTextureWidth("menu_3")),
                                            float(resources->GetTextureHeight("menu_3"))));
  if (arrow) {
    bOutward = true;
    mBounce = 0;
    // With DrawsArrow() false no sprite is made, yet the panel keeps the place it has beside an
    // arrow.
    if (DrawsArrow()) {
      mArrow = LS50::TSprite::Create(2, arrowTexture);
      PlaceTopLeft(mArrow, mGeometry.arrowBase.x, mGeometry.arrowBase.y, 1.0f);
      mArrow->mSpec.matrix.Rotate(mGeometry.arrowAngle);
    }
  }
  MakePanel(mGeometry.panel);
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->SetCursor("cur_normal", true, false);
  mOk.reset(MakeOkButton());
  mOk->SetType(0);
  mOk->SetPosition(int(mGeometry.panel.x) + 137, int(mGeometry.panel.y) + 179);
  mOk->SetRect(0, 0, 117, 30);
  mOk->SetChecked(false);
  mOk->mEnabled = true;
  DecoratePanel();
  RegisterRefresh();
}

void TPopUpTutorialBase::SetupWindow() {
  SetUp();
  // bWait starts true beside bDown, so a click is taken already during the fade-in.
  bDown = bWait = true;
  bUp = bFastKill = false;
  mAlpha = 0;
}

void TPopUpTutorialBase::Resume() {
  SetUp();
  bDown = mParams && mParams->GetStr("bDown") == "true";
  bWait = mParams && mParams->GetStr("bWait") == "true";
  bUp = mParams && mParams->GetStr("bUp") == "true";
  bFastKill = mParams && mParams->GetStr("bFastKill") == "true";
  mAlpha = mParams ? mParams->GetReal("mAlpha", 0) : 0;
}

void TPopUpTutorialBase::SaveProgress() {
  if (!mParams) return;
  mParams->SetStr("bDown", Bool(bDown));
  mParams->SetStr("bWait", Bool(bWait));
  mParams->SetStr("bUp", Bool(bUp));
  mParams->SetStr("bFastKill", Bool(bFastKill));
  mParams->SetReal("mAlpha", mAlpha);
}

void TPopUpTutorialBase::RefreshTextures() {
  if (mOk) SetLabelledButtonPictures(mOk.get(), TitleText("ok"), 5);
}

bool TPopUpTutorialBase::Animate() {
  float dt = 0;
  if (!TakeStep(&dt)) return true;
  if (mArrow) {
    if (bOutward) {
      // Out at 1.5 per second and back at 1, one bounce takes about 1.67 seconds.
      mBounce += 1.5f * dt;
      if (mBounce > 1) mBounce = 1, bOutward = false;
    } else {
      mBounce -= dt;
      if (mBounce < 0) mBounce = 0, bOutward = true;
    }
    const LS50::TVec2& base = mGeometry.arrowBase;
    const bool sideways = mGeometry.direction == 3 || mGeometry.direction == 4;
    // Rewritten from the base position each tick, so rounding does not add up.
    mArrow->mSpec.matrix.row[2].x = sideways ? base.x + mBounce * kAmplitude : base.x;
    mArrow->mSpec.matrix.row[2].y = sideways ? base.y : base.y + mBounce * kAmplitude;
  }
  if (bFastKill) {
    bWait = bDown = false;
    bUp = true;
    // The request lasts one tick: it becomes an ordinary fade-out that starts on the next one,
    // from the current alpha.
    bFastKill = false;
  } else if (bDown) {
    mAlpha += kFadeSpeed * dt;
    if (mAlpha >= 1) mAlpha = 1, bDown = false, bWait = true;
  } else if (!bWait && bUp) {
    mAlpha -= kFadeSpeed * dt;
    if (mAlpha <= 0) {
      mAlpha = 0;
      return false;
    }
  }
  return true;
}

void TPopUpTutorialBase::Draw() {
  DrawPanel();
  if (mOk) {
    mOk->SetAlpha(mAlpha, true, true, true);
    mOk->Draw();
  }
  if (mArrow) {
    mArrow->mSpec.alpha = mAlpha;
    mArrow->Draw(kIdentity, -1);
  }
  DrawTexts();
}

bool TPopUpTutorialBase::OnMouseDown(LS50::TPoint point) {
  if (!bWait) return false;
  if (mOk && mOk->OnMouseDown(point)) {
    // bDown must go too: Animate tests it before bUp, so a fade-in cut short would otherwise run
    // to its end and set bWait again.
    bDown = bWait = false;
    bUp = true;
    return true;
  }
  if (mPanel && mPanel->HitTest(point, kIdentity, -1, 10)) return true;
  // Closes and lets the click reach the scene below.
  bDown = bWait = false;
  bUp = true;
  return false;
}

bool TPopUpTutorialBase::OnMouseUp(LS50::TPoint point) {
  if (mOk) mOk->OnMouseUp(point);
  return false;
}

bool TPopUpTutorialBase::OnMouseMove(LS50::TPoint point) {
  if (mOk) mOk->OnMouseMove(point);
  return OverPanel(point);
}

void TPopUpTutorial::SetupWindow() {
  TPopUpTutorialBase::SetupWindow();
  mFlag = 0;
}

void TPopUpTutorial::ReadParams(LS50::TVec2* point, bool* arrow, LS50::str* title) {
  const TLuaTableWrapper* params = mParams;
  mNoArrow = params ? params->GetInt("type", 0) : 0;
  *arrow = mNoArrow == 0;
  // The position may be {x = 300, y = 200} or {300, 200}: the numbered entries serve as defaults
  // for the named ones.
  const TLuaTableWrapper* pos = params ? params->FindChild("pos") : nullptr;
  *point = pos ? LS50::TVec2(pos->GetReal("x", pos->GetReal("1", 0)), pos->GetReal("y", pos->GetReal("2", 0)))
               : LS50::TVec2(0, 0);
  mFlag = params ? params->GetInt("flag", 0) : 0;
  // Flag 1 replaces the given position with the inventory item's. Its y of 679 lies in the lower
  // part, so a tip with an arrow opens upwards; without a HUD x is 0.
  if (mFlag == 1) {
    THudInterface* hud = GetHud();
    *point = LS50::TVec2(hud ? hud->GetInventoryItemX("item.armature") : 0.0f, 679);
  }
  mItem = params ? params->GetStr("item") : LS50::str();
  *title = params ? params->GetStr("label") : LS50::str();
}

void TPopUpTutorial::DecoratePanel() {
  if (mItem.ByteLength() == 0 || !mOwner || !mOwner->mChapter) return;
  const LS50::str key = mOwner->mChapter->GetGreenObjectTexture(mItem);
  if (key.ByteLength() == 0) return;
  TResourceManager* resources = TResourceManager::Instance();
  mCell = LS50::TSprite::Create(10, resources->GetTexture("pickupwindow.cell"));
  mItemSprite = LS50::TSprite::Create(15, resources->GetTexture(key));
  for (const LS50::TSpritePtr& sprite : {mCell, mItemSprite}) {
    // Both share one spot of the panel, and the item's layer 15 puts it above the cell's 10.
    sprite->mSpec.matrix.row[2] = LS50::TVec3(50, 50, 1);
    mPanel->AddChild(sprite, false);
  }
}

// Reads no position: the fixed point (300, 200) is the panel's corner without an arrow, and with
// one the panel moves to (435, 161).
void TPopUpTutorial2::ReadParams(LS50::TVec2* point, bool* arrow, LS50::str* title) {
  mNoArrow = mParams ? mParams->GetInt("type", 0) : 0;
  *arrow = mNoArrow == 0;
  *point = LS50::TVec2(300, 200);
  *title = LS50::str();
}
