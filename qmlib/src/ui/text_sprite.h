#pragma once
// A text graphic in a sprite tree: placed, scaled, turned and faded by the
// sprite's draw spec, its box anchored at the sprite's position by
// the alignment flags. A turning sprite lays its text out again each frame
// it turns; a still one does not. Main thread only.

#include "render/sprite.h"
#include "ui/text_graphic.h"

namespace LS50 {

class TTextSprite : public TSprite {
 public:
  QM_SELF_CLASS_ID

  // The graphic starts empty in "__DEFAULT", size 10, opaque black.
  static boost::shared_ptr<TTextSprite> Create(int width, int height, int flags, const str& font, int size,
                                               const TColor& color, int layer);
  TTextSprite(int width, int height, int layer);
  ~TTextSprite() override;

  const char* GetClassName() const override { return "TTextSprite"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TSprite::IsKindOf(id); }
  bool IsType(TClassId id) const override { return IsKindOf(id); }
  void DrawSelf(const TDrawSpec& spec) override;
  // The rectangle alone, shown or hidden: the gaps between glyphs hit too.
  bool HitTest(const TPoint& point, const TDrawSpec& parentSpec, int alphaThreshold, int depth) override;

  void SetText(const str& text) { mGraphic->SetText(text); }
  void SetFont(const str& name) { mGraphic->SetFont(name); }
  void SetFontSize(int size) { mGraphic->SetFontSize(size); }
  void SetColor(const TColor& color) { mGraphic->SetColor(color); }
  void SetLineSpacing(int spacing) { mGraphic->SetLineSpacing(spacing); }
  int GetLineCount() const { return mGraphic->GetLineCount(); }
  // 1 centre, 2 right, 4 middle, 8 bottom; also moves the anchor.
  void SetAlignment(int flags);
  const TVec2& GetAnchor() const { return mAnchor; }
  // The point of the text box placed at the sprite's position (and turned
  // about), when no alignment gives it.
  void SetAnchor(const TVec2& anchor) { mAnchor = anchor; }
  TTextGraphic* GetGraphic() const { return mGraphic; }

 private:
  int mWidth;
  int mHeight;
  int mFlags = 0;
  TVec2 mAnchor;
  TTextGraphic* mGraphic;
};

}  // namespace LS50
