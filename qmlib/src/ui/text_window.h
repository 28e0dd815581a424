#pragma once
// The text window: a window that owns a text graphic laid out in its own
// rectangle, drawn every frame. Links in the text light up under the mouse,
// and a click on one presses the button window the link names. Scripts
// create it as the window kind "Text". Main thread only.

#include "ui/text_graphic.h"
#include "ui/window.h"

namespace LS50 {

class TStringTable;

class TText : public TWindow {
 public:
  explicit TText(bool ownDraw = false);
  ~TText() override;

  str GetClassName() const override { return "TText"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
  bool IsType(TClassId id) const override { return IsKindOf(id); }
  void Init(TWindowStyle& style) override;
  void Draw() override;
  void FitLines(float fraction) override;
  bool OnMouseDown(TPoint point) override;
  bool OnMouseUp(TPoint point) override;
  bool OnMouseMove(TPoint point) override;
  bool OnMouseLeave() override;
  // Appended after the thirty of TWindow.
  virtual void SetText(str text);
  virtual str GetText();

  static void* Create() { return static_cast<TWindow*>(new TText(false)); }
  static TClassId ClassId() { return &Create; }

  // False and nothing done for a zero width or height; else (re)creates the
  // graphic, sizes the window and sets the text.
  bool CreateGraphic(const str& text, int width, int height, int flags, const str& font, int size,
                     const TColor& color);
  TRect GetTextRect() const;
  void SetColor(const TColor& color);
  void SetAlpha(float alpha) { mAlpha = alpha; }
  void SetScale(float scale) { mScale = scale; }
  float GetAlpha() const { return mAlpha; }
  float GetScale() const { return mScale; }
  TTextGraphic* GetGraphic() const { return mGraphic; }

  // The label as the window shows it: with lookup on, a label that begins
  // with "#" loses it, one of digits and points stays, any other is the
  // string table's text for it. The first form asks the window manager's
  // text-lookup switch and the platform's string table.
  static str TranslateLabel(const str& label);
  static str TranslateLabel(const str& label, bool lookup, TStringTable* table);

 private:
  TTextGraphic* mGraphic = nullptr;
  float mScale = 1;
  float mAlpha = 1;
  float mScrollOffset = 0.5f;
  str mPressedLink;
};

// The text window that shows a window's label: the window itself when it is
// a text window, a button's descendant named "label" when that is one, else
// null.
TText* FindLabelWindow(TWindow* window);

}  // namespace LS50
