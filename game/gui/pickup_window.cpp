/*
 * Shows a list of items one page at a time and hands each over as its page goes. Build makes the
 * panel, the button and a page per entry of the task's parameters; SetupWindow then starts at the
 * first page, while Resume restores the page, state and alpha that SaveProgress stored. Animate
 * moves a page through "fadeout", "wait" and "fadein", where the names run opposite to the alpha:
 * it rises in "fadeout" and falls in "fadein". A mouse press is what takes a page out of "wait".
 */
#include "gui/pickup_window.h"

#include "widgets/overlay_cursor.h"
#include "widgets/studio_logo.h"
#include "gui/dialog_text_texture.h"
#include "gui/gui.h"
#include "gui/tutorial_enable_dialog.h"
#include "scene/chapter.h"
#include "scene/gameplay_window.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "scene/scene_object.h"
#include "tasks/task_manager.h"
#include "ui/text_graphic.h"

namespace {

const LS50::TVec2 kPosition(353, 212);
const int kTitleWidth = 160, kTitleHeight = 29;
const int kTextWidth = 300, kTextHeight = 57;

TGameplayWindow* Window(const TTaskManager* owner) { return owner ? owner->mGamewindow : nullptr; }

}  // namespace

void TPickUpWindow::Build() {
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->SetCursor("cur_normal", false, false);
  bStarted = false;
  MakeWindow();
  MakeTexts("", TitleText("item_dialog_label"), kTitleWidth, kTitleHeight);
  MakePanel(kPosition);
  mPanel->SetTexture(TResourceManager::Instance()->GetTexture("menu_2"));
  const LS50::TTexturePtr& body = mPanel->GetTexture();
  const float w = body ? float(body->GetWidth()) : 0, h = body ? float(body->GetHeight()) : 0;
  mCell = LS50::TSprite::Create(1, TResourceManager::Instance()->GetTexture("pickupwindow.cell"));
  mCell->mSpec.matrix.SetPosition(LS50::TVec2(w / 2 - 3 - 16, h / 2));
  mPanel->AddChild(mCell, false);
  mOkButton.reset(new TYesNoButton);
  mOkButton->SetType(0);
  // The button is not a child of the panel, so the panel's position is added by hand: (353 + 169,
  // 212 + 232) = (522, 444).
  mOkButton->SetPosition(int(kPosition.x) + 169, int(kPosition.y) + 232);
  mOkButton->SetRect(0, 0, 117, 30);
  RegisterRefresh();
  mItems.clear();
  const int count = mParams ? mParams->GetInt("count", 0) : 0;
  const TLuaTableWrapper* items = mParams ? mParams->FindChild("items") : nullptr;
  TChapter* chapter = Window(mOwner) ? Window(mOwner)->GetChapter() : nullptr;
  // The parameter table counts from 1 with string keys, so "1" becomes page 0. An entry whose
  // object is not found still gets a page, which keeps mItems at count pages.
  for (int i = 1; i <= count; ++i) {
    const LS50::str objectName = items ? items->GetStr(LS50::str::Printf("%d", i)) : LS50::str();
    TObject* object = chapter ? chapter->FindObject(objectName) : nullptr;
    item_info page;
    LS50::str itemText;
    if (object && object->mKind == "green") {
      auto* green = static_cast<TGreenObject*>(object);
      page.mName = green->mInvName;
      page.mTexture = green->mInvTexture;
      itemText = green->mInvText;
    }
    // The string table fills its own parameter in (it has already replaced
    // "%1%" by the time the text is returned).
    page.mText = DialogText("get_this_item_text", itemText);
    // With no texture name the sprite is made with an empty texture, so ShowItem still has a
    // sprite to add.
    page.mPicture = LS50::TSprite::Create(0, page.mTexture.ByteLength() > 0
                                                  ? TResourceManager::Instance()->GetTexture(page.mTexture)
                                                  : LS50::TTexturePtr());
    mItems.push_back(page);
  }
}

void TPickUpWindow::SetupWindow() {
  Build();
  mCount = 0;
  mState = "fadeout";
  mAlpha = 0;
}

void TPickUpWindow::Resume() {
  Build();
  mAlpha = mParams ? mParams->GetReal("mAlpha", 0) : 0;
  mCount = mParams ? mParams->GetInt("mCount", 0) : 0;
  mState = mParams ? mParams->GetStr("mState") : LS50::str();
  // Needed here because Animate calls ShowItem only while the alpha rises; a page resumed in
  // "wait" or "fadein" would stay empty.
  ShowItem(mCount);
}

void TPickUpWindow::SaveProgress() {
  if (!mParams) return;
  mParams->SetReal("mAlpha", mAlpha);
  mParams->SetInt("mCount", mCount);
  mParams->SetStr("mState", mState);
}

void TPickUpWindow::RefreshTextures() {
  if (mOkButton) SetLabelledButtonPictures(mOkButton.get(), TitleText("ok"), 5);
}

void TPickUpWindow::ShowItem(int index) {
  if (index < 0 || index >= int(mItems.size()) || !mCell) return;
  // Without this the previous item's picture would stay in the cell with the new one.
  mCell->RemoveChildren();
  mCell->AddChild(mItems[index].mPicture, false);
  if (mText)
    mText->Init(mItems[index].mText, kTextWidth, kTextHeight, 5, "fonts/times.mvec", 18, LS50::TColor(1, 1, 1, 1));
}

void TPickUpWindow::AddCurrentItem(int index) {
  if (index < 0 || index >= int(mItems.size())) return;
  TGui* gui = Window(mOwner) ? Window(mOwner)->GetGui() : nullptr;
  if (!gui) return;
  gui->AddItemToInventory(mItems[index].mName);
  LS50::Trace(LS50::str::Printf("PickUpWindow: %s into the bag", mItems[index].mName.c_str()));
}

bool TPickUpWindow::Animate() {
  float dt = 0;
  if (!TakeStep(&dt)) return true;
  if (mState == "fadeout") {
    ShowItem(mCount);
    mAlpha += kFadeSpeed * dt;
    if (mAlpha >= 1) mAlpha = 1, mState = "wait";
  } else if (mState == "fadein") {
    mAlpha -= kFadeSpeed * dt;
    if (mAlpha > 0) return true;
    mAlpha = 0;
    AddCurrentItem(mCount);
    // Compared as int: with no items the last index is -1 and the task ends, where an unsigned
    // size less 1 would wrap to a huge number.
    if (mCount >= int(mItems.size()) - 1) return false;
    ++mCount;
    mState = "fadeout";
  }
  return true;
}

void TPickUpWindow::Draw() {
  DrawPanel();
  if (mOkButton) {
    mOkButton->SetAlpha(mAlpha, true, true, true);
    mOkButton->Draw();
  }
  // The offsets below turn box centres into top-left corners: the title, 160 x 29 about (245, 37),
  // starts at (165, 22.5) from here.
  const LS50::TVec2& p = mPanelPosition;
  // The title's and the sentence's boxes stand about (245, 37) and (251, 90).
  if (mTitle)
    mTitle->Draw(LS50::TVec2(p.x + 245 - kTitleWidth / 2.0f, p.y + 37 - kTitleHeight / 2.0f), kTitleHeight, 1.0f,
                 mAlpha, LS50::TTexturePtr());
  if (mText)
    mText->Draw(LS50::TVec2(p.x + 251 - kTextWidth / 2.0f, p.y + 90 - kTextHeight / 2.0f), kTextHeight, 1.0f, mAlpha,
                LS50::TTexturePtr());
}

bool TPickUpWindow::OnMouseDown(LS50::TPoint point) {
  if (mState != "wait") return true;
  const bool onBody = mPanel && mPanel->HitTest(point, LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1, 10);
  // Either the button or a press outside the body dismisses the page; a press elsewhere on the
  // body leaves it up.
  if ((mOkButton && mOkButton->OnMouseDown(point)) || !onBody) mState = "fadein";
  return true;
}

bool TPickUpWindow::OnMouseUp(LS50::TPoint point) {
  if (mOkButton) mOkButton->OnMouseUp(point);
  return true;
}

bool TPickUpWindow::OnMouseMove(LS50::TPoint point) {
  if (mOkButton) mOkButton->OnMouseMove(point);
  return OverPanel(point);
}
