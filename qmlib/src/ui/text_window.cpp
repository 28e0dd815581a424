/*
 * Connects a text graphic to the window system. Init reads the style, translates the label and has
 * CreateGraphic build the graphic; until that succeeds mGraphic is null, and the drawing, mouse
 * and text methods do nothing. A link click takes two steps: OnMouseDown stores the link's name in
 * mPressedLink, and OnMouseUp presses the button of that name if the release is on the same link.
 */
#include "ui/text_window.h"

#include "core/script/lua_value.h"
#include "core/services/platform.h"
#include "core/files/string_table.h"
#include "ui/draw_scope.h"
#include "ui/button.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

namespace LS50 {

namespace {

void Redraw() {
  if (TWindowManager* wm = TWindowManager::GetInstance()) wm->Invalidate();
}

// An empty text passes too, but TranslateLabel has returned before that can matter. "12.5" passes,
// "-5" does not.
bool IsNumberText(const str& text) {
  for (const char* p = text.c_str(); *p; ++p)
    if (!((*p >= '0' && *p <= '9') || *p == '.')) return false;
  return true;
}

// The "font" style table: {1 = name, 2 = size, 3 = colour table}.
void ReadFontTable(TLuaTable* font, str* name, int* size, TColor* color) {
  // The caller fills in its defaults beforehand; without a font table they stay as they are, and
  // the colour also stays when entry 3 is not a table.
  if (!font) return;
  *name = font->GetStringAt(1, *name);
  *size = static_cast<int>(font->GetNumberAt(2, *size));
  if (font->PushIndex(3)) {
    TLuaTable colors(font->GetLuaState());
    if (colors.IsTable()) {
      *color = TColor(static_cast<float>(colors.GetNumberAt(1)), static_cast<float>(colors.GetNumberAt(2)),
                      static_cast<float>(colors.GetNumberAt(3)), static_cast<float>(colors.GetNumberAt(4)));
    }
  }
}

}  // namespace

TText::TText(bool ownDraw) {
  if (ownDraw) SetFlagsAtConstruction(kWindowOwnDraw);
}

TText::~TText() { delete mGraphic; }

str TText::TranslateLabel(const str& label) {
  TWindowManager* wm = TWindowManager::GetInstance();
  if (label.ByteLength() == 0 || !wm) return label;
  // Setting the switch yields its former value, so it is read by turning it off and putting that
  // value back at once.
  bool lookup = wm->SetTextLookup(false);
  wm->SetTextLookup(lookup);
  TPlatform* platform = TPlatform::GetInstance();
  return TranslateLabel(label, lookup, platform ? platform->GetStringTable() : nullptr);
}

str TText::TranslateLabel(const str& label, bool lookup, TStringTable* table) {
  // With lookup off even a leading "#" stays. With it on, "#12" becomes "12" before the number
  // test or the table is reached.
  if (!lookup || label.ByteLength() == 0) return label;
  if (label.GetChar(0) == '#') return label.Substr(1);
  if (IsNumberText(label)) return label;
  return table ? table->GetString(label) : label;
}

void TText::Init(TWindowStyle& style) {
  str name = style.GetString("name", str());
  str label = TranslateLabel(style.GetString("label", str()));
  str fontName = "__DEFAULT";
  int size = 16;
  TColor color(0, 1, 0, 1);
  TLuaTable* font = style.GetTable("font");
  ReadFontTable(font, &fontName, &size, &color);
  // The table object belongs to this method once GetTable has returned it; deleting null is
  // harmless.
  delete font;
  // An explicit size of 0 becomes 12, not the 16 that stands when no size is given.
  if (size == 0) size = 12;
  int flags = style.GetInt("flags", style.GetInt("defflags", 0));
  int padding = style.GetInt("padding", 0);
  float rotation = static_cast<float>(style.GetNumber("rotation", 0));
  int originX = style.GetInt("rotationOriginX", 0);
  int originY = style.GetInt("rotationOriginY", 0);
  int rotationAlign = style.GetInt("rotationAlign", 0);

  TWindow::Init(style);

  // Tested only after the base Init, as the window's own size decides whether a graphic can be
  // made.
  if (GetWidth() != 0 && GetHeight() != 0) {
    CreateGraphic(label, GetWidth(), GetHeight(), flags, fontName, size, color);
    mGraphic->SetLineSpacing(padding);
    if (rotation != 0) {
      int w = GetWidth(), h = GetHeight();
      // Bits 1 and 2 of rotationAlign go with the x axis, 4 and 8 with the y axis.
      ResolveAxis(originX, w, (rotationAlign & 1) != 0, (rotationAlign & 2) != 0, true, GetWidth());
      ResolveAxis(originY, h, (rotationAlign & 4) != 0, (rotationAlign & 8) != 0, true, GetHeight());
      mGraphic->SetRotation(rotation, -originX, -originY);
    }
  } else {
    Trace(str::Printf("ERROR: Attempting to create text window of size(0,0): named '%s', label '%s'", name.c_str(),
                      label.c_str()));
  }
}

bool TText::CreateGraphic(const str& text, int width, int height, int flags, const str& font, int size,
                          const TColor& color) {
  if (width == 0 || height == 0) return false;
  delete mGraphic;
  // The graphic starts empty and the text goes in last through the virtual SetText, so an override
  // in a subclass sees the first text as well.
  mGraphic = TTextGraphic::Create(str(), width, height, flags, font, size, color);
  SetSize(width, height);
  SetText(text);
  return true;
}

void TText::Draw() {
  if (!mGraphic) return;
  T2dScopeIfNeeded scope;
  if (!scope.IsActive()) return;
  mGraphic->Draw(TVec2(0, 0), static_cast<float>(GetHeight()), mScale, mAlpha, boost::shared_ptr<TTexture>());
}

void TText::FitLines(float fraction) {
  if (!mGraphic) return;
  // With a scroll to end of 10 and the offset of 0.5, a fraction of 0.5 gives 5.25 as the first
  // visible line.
  float first = (mGraphic->GetScrollToEnd(mScale) + mScrollOffset) * fraction;
  if (first != static_cast<float>(mGraphic->GetLineCount())) {
    mGraphic->SetFirstVisibleLine(first);
    Redraw();
  }
}

bool TText::OnMouseMove(TPoint point) {
  if (!mGraphic) return false;
  bool changed = mGraphic->UpdateHoverLink(&point);
  Redraw();
  // Being registered with the modal window is what lets TLeaveSpider find this window and call
  // OnMouseLeave when a window above it is hidden.
  SetMouseTracking(changed);
  return changed;
}

bool TText::OnMouseLeave() {
  if (!mGraphic) return false;
  mGraphic->UpdateHoverLink(nullptr);
  Redraw();
  SetMouseTracking(false);
  return true;
}

bool TText::OnMouseDown(TPoint point) {
  if (!mGraphic) return false;
  mPressedLink = mGraphic->GetLinkAt(point);
  // An empty name means no link under the point; the press is then not claimed, and OnMouseUp
  // ignores the release.
  return mPressedLink.ByteLength() > 0;
}

bool TText::OnMouseUp(TPoint point) {
  if (!mGraphic || mPressedLink.ByteLength() == 0) return false;
  const str pressed = mPressedLink;
  if (mGraphic->GetLinkAt(point) == pressed) {
    TWindow* modal = GetParentModal();
    // Depth -1 searches the whole tree below the modal window, so the button need not be near the
    // text.
    TWindow* target = modal ? modal->FindChildWindow(pressed, -1) : nullptr;
    if (!target) {
      Trace(str::Printf("ERROR: Command window %s not found", pressed.c_str()));
    } else if (TButton* button = WindowCast<TButton>(target)) {
      button->Click();
    } else {
      Trace(str::Printf("ERROR: Command window %s not a derived class of TButton", pressed.c_str()));
    }
  }
  // The press is over whether or not the release hit the link, and the release is claimed either
  // way.
  mPressedLink = str();
  return true;
}

void TText::SetText(str text) {
  // The same text again returns here, so callers may set it repeatedly without touching the
  // graphic.
  if (!mGraphic || text == mGraphic->GetText()) return;
  if (mGraphic->GetText().ByteLength() > 0) Redraw();
  mGraphic->SetText(text);
}

str TText::GetText() { return mGraphic ? mGraphic->GetText() : str(); }

TRect TText::GetTextRect() const { return mGraphic ? mGraphic->GetTextRect(1) : TRect(0, 0, 0, 0); }

void TText::SetColor(const TColor& color) {
  if (!mGraphic || color == mGraphic->GetColor()) return;
  mGraphic->SetColor(color);
  Redraw();
}

TText* FindLabelWindow(TWindow* window) {
  if (TText* text = WindowCast<TText>(window)) return text;
  if (!WindowCast<TButton>(window)) return nullptr;
  // The first window named "label" decides: if it is not a text window, the result is null.
  return WindowCast<TText>(window->FindChildWindow("label", -1));
}

}  // namespace LS50
