/*
 * Draws an owned text graphic by reading angle, scale and position back out of the sprite's
 * matrix. The anchor, which SetAlignment derives from the box size, is both the offset of the
 * drawing position and the pivot of the rotation.
 */
#include "ui/text_sprite.h"

#include <algorithm>
#include <cmath>

namespace LS50 {

boost::shared_ptr<TTextSprite> TTextSprite::Create(int width, int height, int flags, const str& font, int size,
                                                   const TColor& color, int layer) {
  boost::shared_ptr<TTextSprite> sprite(new TTextSprite(width, height, layer));
  sprite->SetColor(color);
  // Zero flags and an empty font name leave what the constructor set up.
  if (flags != 0) sprite->SetAlignment(flags);
  if (font.ByteLength() > 0) sprite->SetFont(font);
  sprite->SetFontSize(size);
  return sprite;
}

TTextSprite::TTextSprite(int width, int height, int layer)
    : TSprite(layer),
      mWidth(width),
      mHeight(height),
      mGraphic(TTextGraphic::Create(str(), width, height, 0, "__DEFAULT", 10, TColor(0, 0, 0, 1))) {}

TTextSprite::~TTextSprite() { delete mGraphic; }

void TTextSprite::SetAlignment(int flags) {
  mFlags = flags;
  mGraphic->SetFlags(flags);
  // With a width of 200, centre gives 100, right 200 and neither 0; centre wins when both bits are
  // set.
  mAnchor.x = (flags & kTextCenter) ? mWidth / 2.0f : ((flags & kTextRight) ? static_cast<float>(mWidth) : 0.0f);
  mAnchor.y = (flags & kTextMiddle) ? mHeight / 2.0f : ((flags & kTextBottom) ? static_cast<float>(mHeight) : 0.0f);
}

void TTextSprite::DrawSelf(const TDrawSpec& spec) {
  TSprite::DrawSelf(spec);
  const TVec3& axis = spec.matrix.row[0];
  // An x axis of (0, 2) gives 90 degrees here and a scale of 2 below.
  const float degrees = std::atan2(axis.y, axis.x) / (2 * 3.14159265358979f) * 360;
  // The pivot is in whole, non-negative units; the position below uses the anchor unrounded.
  mGraphic->SetRotation(degrees, static_cast<int>(std::max(0.0f, mAnchor.x)),
                        static_cast<int>(std::max(0.0f, mAnchor.y)));
  const TVec2 position(spec.matrix.row[2].x - mAnchor.x, spec.matrix.row[2].y - mAnchor.y);
  const float scale = std::sqrt(axis.x * axis.x + axis.y * axis.y);
  mGraphic->Draw(position, static_cast<float>(mHeight), scale, spec.alpha, boost::shared_ptr<TTexture>());
}

bool TTextSprite::HitTest(const TPoint& point, const TDrawSpec& parentSpec, int, int depth) {
  const TRect r = GetRect(parentSpec, depth);
  // Right and bottom edges are outside, so two boxes that touch never both claim a point.
  return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
}

}  // namespace LS50
