/*
 * Paints the root window: Draw fills the whole viewport with the background colour; with
 * mFillBackground off it does so only while the screen is the top modal.
 */
#include "render/screen.h"

#include "ui/window_manager.h"
#include "ui/window_renderer.h"

namespace LS50 {

TScreen::TScreen() {
  AddFlags(kWindowOpaque);
  SetFlagsAtConstruction(kWindowOwnDraw);
  SetName("_screen_");
}

void TScreen::Draw() {
  if (mNoFill) return;
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!mFillBackground && !(manager && manager->GetTopModal() == this)) return;
  TWindowRenderer* renderer = TWindowRenderer::Get();
  renderer->FillRect(renderer->GetViewport(), mBackground);
}

}  // namespace LS50
