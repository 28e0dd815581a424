/*
 * Hosts the guide book in a window: loads it, feeds it time and pointer positions, and closes when
 * asked. The constructor hangs the book's sprites under mRoot and opens the stored page, and Draw
 * paints that tree. A close request only sets a flag; the next OnTimer saves the page and runs the
 * closing script.
 */
#include "extras/game_guide.h"

#include "widgets/overlay_cursor.h"
#include "base/settings.h"
#include "core/base/clock.h"
#include "core/script/window_script.h"
#include "core/services/prefs_db.h"
#include "widgets/extras_sprites.h"
#include "extras/gg_book.h"
#include "render/renderer.h"
#include "ui/window_manager.h"

namespace {
LS50::TPrefsDB* Prefs() {
  TSettings* settings = TSettings::Instance();
  return settings ? settings->GetPrefs() : nullptr;
}
// prefs must not be null; without a stored user the id is -1.
int CurrentUser(LS50::TPrefsDB* prefs) { return prefs->GetInt("curuser", -1, LS50::TPrefsDB::kGlobal); }
}  // namespace

TGameGuide::TGameGuide() {
  mRoot = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mRoot->AddChild(MakeExtrasSprite("gg_blackbg50", 0, 0, 0), false);
  mBook.reset(TGGBook::Load());
  if (!mBook) {
    // Without a book there is nothing to read: the dialog closes again.
    bCloseRequested = true;
    return;
  }
  mBook->AttachToWindow(this, mRoot);
  LS50::TPrefsDB* prefs = Prefs();
  // The cast turns a negative stored page into a huge number, and GoToPage answers that, like a
  // page past the end, with page 0.
  mBook->GoToPage(unsigned(prefs ? prefs->GetInt("gg_page", 0, CurrentUser(prefs)) : 0));
}

TGameGuide::~TGameGuide() {
  // The book's sprites leave the window's tree before the book itself is destroyed.
  mRoot->RemoveChildren();
  mBook.reset();
  // A hovered zoom button may have left the magnifier cursor on.
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->SetCursor("cur_normal", true, false);
}

void TGameGuide::Init(LS50::TWindowStyle& style) {
  LS50::TWindow::Init(style);
  SetTimer(13, 1);
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  mLastTime = clock ? uint32_t(clock->GetTime()) : 0;
}

bool TGameGuide::OnTimer() {
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  const uint32_t now = clock ? uint32_t(clock->GetTime()) : mLastTime;
  const float dt = float(now - mLastTime) / 1000.0f;
  mLastTime = now;
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (manager) manager->Invalidate();
  if (mBook) mBook->Update(dt);
  if (bCloseRequested) {
    if (LS50::TPrefsDB* prefs = Prefs(); prefs && mBook) {
      prefs->SetInt("gg_page", mBook->GetCurrentPage(), CurrentUser(prefs), true);
      TSettings::SaveAndSign();
    }
    // Cleared before the script runs, so one request runs the closing script once.
    bCloseRequested = false;
    if (LS50::TWindowScript* script = manager ? manager->GetScript() : nullptr) script->DoLuaString("CloseWindow()");
  }
  return true;
}

void TGameGuide::Draw() {
  TExtras2dScope scope;
  DrawExtrasTree(mRoot);
}

// The book is drawn in screen coordinates: a dialog placed away from (0, 0) would take the pointer
// beside the buttons, so window points are turned into screen points first.
bool TGameGuide::OnMouseMove(LS50::TPoint point) {
  return mBook ? mBook->OnMouseMove(WindowPointToScreen(this, point)) : false;
}

bool TGameGuide::OnMouseDown(LS50::TPoint point) {
  return mBook ? mBook->OnMouseDown(WindowPointToScreen(this, point)) : false;
}
