/*
 * Gives tutorial tasks their panel, texts, frame timing and a full-screen window that forwards
 * drawing and mouse events to them. A derived task calls the Make functions, then RegisterRefresh,
 * and takes a TakeStep in each animation step. Task and window point at each other, and each
 * clears the other's pointer as it goes. The panel position set in MakePanel also places the texts
 * and the described rectangle.
 */
#include "gui/tutorial_window.h"

#include "widgets/overlay_cursor.h"
#include "widgets/studio_logo.h"
#include "core/files/string_table.h"
#include "core/services/platform.h"
#include "media/resource_manager.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "ui/modal_window.h"
#include "ui/text_graphic.h"
#include "ui/window_manager.h"

namespace {

// Stands for a text that was not found, and is also returned when there is no string table.
// DialogText swaps it for a readable label; TitleText passes it through.
const char kMissing[] = "#####";

LS50::str Lookup(const LS50::str& label, const LS50::str& p1 = LS50::str()) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings ? strings->GetString(label, p1) : LS50::str(kMissing);
}

}  // namespace

LS50::str TTutorialTask::DialogText(const LS50::str& label, const LS50::str& p1) {
  const LS50::str text = Lookup(label, p1);
  return text == kMissing ? LS50::str("Not_String.XML_") + label : text;
}

LS50::str TTutorialTask::TitleText(const LS50::str& label) {
  return Lookup(label.ByteLength() > 0 ? label : LS50::str("tip_dialog_label"));
}

TTutorialTask::TTutorialTask() = default;

TTutorialTask::~TTutorialTask() {
  if (mRefreshTask) {
    // The platform holds this pointer, so it is taken off the list before it is deleted.
    if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->RemoveTextureRefreshTask(mRefreshTask);
    delete mRefreshTask;
  }
  if (!mWindow) return;
  // Cuts the link before anything else, so the window's destructor does not call back into this
  // task, and a window still waiting to be destroyed neither draws nor forwards events.
  mWindow->TaskGone();
  // A window whose parent is closing belongs to that parent's clean-up.
  if (LS50::TWindow* parent = mWindow->GetParent()) {
    parent->RemoveChild(mWindow);
    if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) {
      manager->SafeDestroyWindow(mWindow);
    } else {
      delete mWindow;
    }
  } else if (!bWindowAdded) {
    // A window that never got a parent still belongs to this task.
    delete mWindow;
  }
}

void TTutorialTask::MakeWindow() {
  // A repeated set-up keeps the window it has.
  if (mWindow) return;
  mWindow = new TTutorialWindow(this);
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (LS50::TModalWindow* top = manager ? manager->GetTopModal() : nullptr) {
    top->AddChild(mWindow, true);
    bWindowAdded = true;
  }
}

void TTutorialTask::MakeTexts(const LS50::str& text, const LS50::str& title, int titleWidth, int titleHeight) {
  const LS50::TColor white(1, 1, 1, 1);
  mText.reset(new LS50::TTextGraphic);
  mText->Init(text, 313, 110, 5, "fonts/times.mvec", 18, white);
  mTitle.reset(new LS50::TTextGraphic);
  mTitle->Init(title, titleWidth, titleHeight, 5, "fonts/trajanpro.mvec", 20, white);
}

void TTutorialTask::MakePanel(const LS50::TVec2& position) {
  mPanelPosition = position;
  mPanel = LS50::TSprite::Create(0, TResourceManager::Instance()->GetTexture("menu_3"));
  PlaceTopLeft(mPanel, position.x, position.y, 1.0f);
}

void TTutorialTask::RegisterRefresh() {
  // Runs on every call, while the registration below happens once. It is virtual, so the derived
  // task's buttons should exist by now.
  RefreshTextures();
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  if (!platform || mRefreshTask) return;
  mRefreshTask = new TTextureRefreshTask(this);
  platform->AddTextureRefreshTask(mRefreshTask);
}

// On the false return dt is left untouched. Later calls turn milliseconds into seconds: 5000 then
// 5016 gives 0.016. The unsigned difference stays right when the counter wraps: 4294967290 then 10
// gives 16 ms.
bool TTutorialTask::TakeStep(float* dt) {
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  const unsigned now = GetTime();
  if (!bStarted) {
    mLastTime = now;
    bStarted = true;
    return false;
  }
  *dt = float(now - mLastTime) / 1000.0f;
  mLastTime = now;
  return true;
}

void TTutorialTask::DrawPanel() {
  if (!mPanel) return;
  mPanel->mSpec.alpha = mAlpha;
  mPanel->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

void TTutorialTask::DrawTexts() {
  const LS50::TVec2& p = mPanelPosition;
  // Offsets count from the panel's top left corner: a panel at (318, 213) has its text at (375,
  // 276) and its title at (453, 230).
  if (mText) mText->Draw(LS50::TVec2(p.x + 57, p.y + 63), 110, 1.0f, mAlpha, LS50::TTexturePtr());
  if (mTitle) mTitle->Draw(LS50::TVec2(p.x + 135, p.y + 17), 25, 1.0f, mAlpha, LS50::TTexturePtr());
}

bool TTutorialTask::OverPanel(LS50::TPoint point) {
  if (!mPanel || !mPanel->HitTest(point, LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1, 10)) return false;
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->ForgetClickZone();
  return true;
}

TTutorialWindow::TTutorialWindow(TTutorialTask* task) : mTask(task) {
  SetPosition(0, 0);
  SetSize(1024, 768);
}

TTutorialWindow::~TTutorialWindow() {
  if (mTask) mTask->WindowGone();
}

void TTutorialWindow::Draw() {
  LS50::TRenderer* renderer = LS50::TRenderer::GetExisting();
  if (mTask && renderer && renderer->Is2d()) mTask->Draw();
}

void TTutorialWindow::DescribeParts(std::vector<TPart>* parts) const {
  if (!mTask || !mTask->GetPanel() || !mTask->GetPanel()->GetTexture()) return;
  const LS50::str name = mTask->PartName();
  // A task without a part name, or one faded out fully, is left out of the description.
  if (name.ByteLength() == 0 || mTask->GetAlpha() <= 0) return;
  const LS50::TVec2& at = mTask->GetPanelPosition();
  const LS50::TTexturePtr& panel = mTask->GetPanel()->GetTexture();
  // The size comes straight from the texture, which matches the panel because it is placed at
  // scale 1. A 400 by 300 texture at (318, 213) gives (318, 213, 718, 513).
  parts->push_back({name, LS50::TRect(int(at.x), int(at.y), int(at.x) + int(panel->GetWidth()),
                                      int(at.y) + int(panel->GetHeight())),
                    mTask->PartWords()});
}

// Once the task is gone, this and the handlers below return false.
bool TTutorialWindow::OnMouseDown(LS50::TPoint point) { return mTask && mTask->OnMouseDown(point); }
bool TTutorialWindow::OnMouseUp(LS50::TPoint point) { return mTask && mTask->OnMouseUp(point); }
bool TTutorialWindow::OnMouseMove(LS50::TPoint point) { return mTask && mTask->OnMouseMove(point); }
bool TTutorialWindow::OnMouseLeave() { return mTask && mTask->OnMouseLeave(); }
bool TTutorialWindow::OnExtendedMouseEvent(LS50::TPoint, int code) {
  return mTask && mTask->OnExtendedMouseEvent(code);
}
