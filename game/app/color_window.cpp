/*
 * Takes a fill colour from the window's style and paints the client area with it.
 */
#include "app/color_window.h"

#include "ui/window_renderer.h"
#include "ui/window_style.h"

void TColorWindow::Init(LS50::TWindowStyle& style) {
  LS50::TWindow::Init(style);
  mColor = style.GetColor("color", mColor);
}

void TColorWindow::Draw() { LS50::TWindowRenderer::Get()->FillRect(GetClientRect(), mColor); }
