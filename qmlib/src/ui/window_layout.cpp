// Style reading and layout of TWindow: Init, PostChildrenInit and the
// placement of a window from its style's position, size and alignment.
#include <cstdlib>

#include "ui/window.h"
#include "ui/window_style.h"

namespace LS50 {

namespace {

const int kAbsoluteBelow = 40000;   // positions below this are absolute
const int kFarFrom = 120000;        // positions and sizes from here count from the far edge

// A position against the parent extent and the window's own size.
int ResolvePosition(int p, int parentExtent, int size) {
  if (p < kAbsoluteBelow) return p;
  if (p < kFarFrom) return (parentExtent - size) / 2 + (p - kCenter);
  return parentExtent + (p - kMax);
}

// Both position and size relative to the parent (p >= 40000, s >= 120000).
void ResolveSpan(int& p, int& s, int parentExtent) {
  if (p >= kFarFrom) {
    p = parentExtent + (p - kMax);
    s = parentExtent - p + (s - kMax);
    return;
  }
  int o = p - kCenter;
  int c = s - kMax;
  if (o >= 0) {
    p = 2 * o - c / 2;
    s = parentExtent + c - 2 * o;
  } else {
    p = -c / 2;
    s = parentExtent + c + 2 * o;
  }
}

int ReadAlign(TWindowStyle& style) {
  int align = style.GetInt("align", -1);
  return align == -1 ? 0 : (align & 0xFF);
}

}  // namespace

bool TWindow::ResolveAxis(int& p, int& s, bool alignCentre, bool alignFar, bool hasParent,
                          int parentExtent) {
  if (p < kAbsoluteBelow || p >= kFarFrom) {
    if (alignCentre) {
      if (s == 0) return false;
      p -= s / 2;
    } else if (alignFar) {
      if (s == 0) return false;
      p -= s;
    }
  }
  if (!hasParent) return true;
  if (s >= kFarFrom) {
    if (p >= kAbsoluteBelow) ResolveSpan(p, s, parentExtent);
    else s = parentExtent - p + (s - kMax);
  } else if (s < 0) {
    s = -s;
    if (s >= kFarFrom) {
      // A far-relative size whose position names the far edge: with an
      // absolute position it spans from that edge back to the far margin.
      if (p >= kAbsoluteBelow) ResolveSpan(p, s, parentExtent);
      else s = parentExtent - p + (s - kMax);
    } else {
      p = ResolvePosition(p, parentExtent, s) - s;
    }
  } else {
    p = ResolvePosition(p, parentExtent, s);
  }
  return true;
}

void TWindow::LayoutX(TWindowStyle& style, int pass) {
  int x = style.GetInt("x", 0);
  int w = style.GetInt("w", GetWidth());
  int align = ReadAlign(style);
  bool centre = align & kHAlignCenter, far = align & kHAlignRight;
  if (mParent && mParent->GetWidth() == 0 &&
      (w < 0 || w >= kFarFrom || x >= kAbsoluteBelow || centre || far)) {
    return;
  }
  if (pass == 0 && (((centre || far) && w == 0) || (x >= kAbsoluteBelow && w == 0))) return;
  if (!ResolveAxis(x, w, centre, far, mParent != nullptr, mParent ? mParent->GetWidth() : 0)) {
    return;
  }
  if (mRect.left != 0) x = mRect.left;
  SetPosition(x, mRect.top);
  if (GetWidth() != 0) w = GetWidth();
  SetSize(w, GetHeight());
}

void TWindow::LayoutY(TWindowStyle& style, int pass) {
  int y = style.GetInt("y", 0);
  int h = style.GetInt("h", GetHeight());
  int align = ReadAlign(style);
  bool centre = align & kVAlignCenter, far = align & kVAlignBottom;
  if (mParent && mParent->GetHeight() == 0 &&
      (h < 0 || h >= kFarFrom || y >= kAbsoluteBelow || centre || far)) {
    return;
  }
  if (pass == 0 && (((centre || far) && h == 0) || (y >= kAbsoluteBelow && h == 0))) return;
  if (!ResolveAxis(y, h, centre, far, mParent != nullptr, mParent ? mParent->GetHeight() : 0)) {
    return;
  }
  if (mRect.top != 0) y = mRect.top;
  SetPosition(mRect.left, y);
  if (GetHeight() != 0) h = GetHeight();
  SetSize(GetWidth(), h);
}

void TWindow::Layout(TWindowStyle& style, int pass) {
  LayoutX(style, pass);
  LayoutY(style, pass);
}

void TWindow::Init(TWindowStyle& style) {
  ClearFlags(kWindowInitPending);
  mName = style.GetString("name", str());
  Layout(style, 0);
}

void TWindow::PostChildrenInit(TWindowStyle& style) {
  if (!(mFlags & kWindowPostInitPending)) {
    Trace(str::Printf("TWindow[%p:%s:%s]::PostChildrenInit()", static_cast<void*>(this),
                      GetClassName().c_str(), mName.c_str()));
  }
  ClearFlags(kWindowPostInitPending);
  if (style.GetBool("fit", false)) FitToChildren();
  Layout(style, 1);
}

}  // namespace LS50
