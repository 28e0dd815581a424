/*
 * Keeps a value and the thumb's place in step, and turns mouse input into messages to the parent.
 * SetValue is the one way to a new value: Init calls it silently, a drag calls it on each move. A
 * press off the thumb leaves the value alone and sends a page request. The textures settle the
 * thickness, which becomes the window's short side and centres the rail pieces in Draw.
 * Orientation and scale have to be set before the textures, since sizes and positions are worked
 * out from them.
 */
#include "ui/slider.h"

#include <algorithm>
#include <cstdlib>

#include "core/script/message.h"
#include "model3d/effect.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "render/vertex_set.h"
#include "ui/draw_scope.h"
#include "ui/window_style.h"

namespace LS50 {

namespace {

int Width(const boost::shared_ptr<TTexture>& t) {
  // A texture that is absent or fails to load measures 0, so it adds nothing to thickness or
  // length.
  if (!t || !t->EnsureLoaded()) return 0;
  return static_cast<int>(t->GetWidth());
}

int Height(const boost::shared_ptr<TTexture>& t) {
  if (!t || !t->EnsureLoaded()) return 0;
  return static_cast<int>(t->GetHeight());
}

boost::shared_ptr<TTexture> TextureOf(TWindowStyle& style, const char* key) {
  str name = style.GetString(key, str());
  return name.ByteLength() ? TTexture::Get(name) : boost::shared_ptr<TTexture>();
}

}  // namespace

TSlider::TSlider() : mThumb(new TImage(true)) {}

TSlider::~TSlider() {
  // A thumb that never became a child (no Init, no textures) would leak.
  if (!mThumb->GetParent()) delete mThumb;
}

void TSlider::Init(TWindowStyle& style) {
  TWindow::Init(style);
  // A repeated Init goes no further than the base class, so the current value and textures survive
  // it.
  if (mInitialised) return;
  mInitialised = true;
  // Used just for the shape: 200 by 20 is horizontal, while a square is vertical because h < w
  // fails.
  const double w = style.GetNumber("w", 0), h = style.GetNumber("h", 0);
  // Present (and not negative): the key decides; absent: the shape does.
  if (style.GetNumber("hslider", -1) >= 0)
    mHorizontal = style.GetBool("hslider", false);
  else
    mHorizontal = h < w;
  SetName(style.GetString("name", str()));
  mScale = static_cast<float>(style.GetNumber("scale", 1));
  mCrossOffset = style.GetInt("yoffset", 0);
  SetRailImages(TextureOf(style, "railtop"), TextureOf(style, "railmid"), TextureOf(style, "railbot"));
  SetThumbImages(TextureOf(style, "sliderimage"), TextureOf(style, "sliderrollimage"));
  // Comes last, as placing the thumb needs its size; silent, so the starting value is not reported
  // as a change.
  SetValue(static_cast<float>(style.GetNumber("value", 0)), true);
}

void TSlider::SetRailImages(const boost::shared_ptr<TTexture>& top, const boost::shared_ptr<TTexture>& middle,
                            const boost::shared_ptr<TTexture>& bottom) {
  mRail[0] = top;
  mRail[1] = middle;
  mRail[2] = bottom;
  UpdateThickness();
}

void TSlider::SetThumbImages(const boost::shared_ptr<TTexture>& normal,
                             const boost::shared_ptr<TTexture>& rollover) {
  mThumbNormal = normal;
  mThumbRollover = rollover;
  // Gives the thumb its size, which both PlaceThumb and UpdateThickness read.
  ShowThumbTexture(false);
  if (!mThumb->GetParent()) AddChild(mThumb, false);
  // Mends: the thumb's size comes with its texture; left unplaced it kept
  // the spot its old size gave it, the wrong place for the value.
  PlaceThumb();
  UpdateThickness();
}

void TSlider::ShowThumbTexture(bool rollover) {
  // Without a rollover picture the normal one stays: a null texture would hide the thumb under the mouse.
  mThumb->SetTexture(rollover && mThumbRollover ? mThumbRollover : mThumbNormal, mScale);
}

// Rail widths count for both orientations, because Draw turns the pieces for a horizontal slider.
// A rail 20 wide at scale 1.5 needs 30; a thumb 24 across with offset -8 needs 32, so the
// thickness is 32.
void TSlider::UpdateThickness() {
  int thickness = 0;
  for (const auto& t : mRail) thickness = std::max(thickness, static_cast<int>(Width(t) * mScale));
  const int across = mHorizontal ? mThumb->GetHeight() : mThumb->GetWidth();
  thickness = std::max(thickness, across + std::abs(mCrossOffset));
  mThickness = thickness;
  if (mHorizontal)
    SetSize(GetWidth(), thickness);
  else
    SetSize(thickness, GetHeight());
}

// The value is a share of the free travel, not of the full length: 200 long with a thumb of 20 at
// 0.5 gives 90, and at 1 the thumb ends flush with the rail.
void TSlider::PlaceThumb() {
  if (mHorizontal)
    mThumb->SetPosition(static_cast<int>((GetWidth() - mThumb->GetWidth()) * mValue), mCrossOffset);
  else
    mThumb->SetPosition(mCrossOffset, static_cast<int>((GetHeight() - mThumb->GetHeight()) * mValue));
}

void TSlider::Send(int type) {
  if (TWindow* parent = GetParent()) parent->SendWindowMessage(new TMessage(type, GetName()));
}

// The parent is told even if clamping leaves the value as it was.
void TSlider::SetValue(float value, bool silent) {
  mValue = std::max(0.0f, std::min(1.0f, value));
  PlaceThumb();
  if (!silent) Send(TMessage::kSliderValChanged);
}

void TSlider::Draw() {
  T2dScopeIfNeeded scope;
  if (!scope.IsActive()) return;
  TRenderer* renderer = TRenderer::GetExisting();
  const int length = mHorizontal ? GetWidth() : GetHeight();
  int lengths[3];
  for (int i = 0; i < 3; ++i) lengths[i] = Height(mRail[i]);
  // The middle fills what the caps leave: 200 with two caps of 16 gives 168. Caps longer than the
  // slider leave 0, not a negative length.
  lengths[1] = std::max(0, length - lengths[0] - lengths[2]);
  const TColor32 white(255, 255, 255, static_cast<unsigned>(mAlpha * 255));
  int offset = 0;
  for (int i = 0; i < 3; ++i) {
    const boost::shared_ptr<TTexture>& texture = mRail[i];
    // A piece that is not loaded is skipped without moving the offset.
    if (!texture || texture->GetLoadState() != TAsset::kLoaded) continue;
    // The scale is the rails' width factor, so the piece is centred by its
    // scaled width (centred by the bare width, a scaled rail sat off-centre).
    const float across = Width(texture) * mScale;
    const float left = (mThickness - across) / 2, top = static_cast<float>(offset);
    // Two triangles: (0,0) (1,0) (0,1) and (1,0) (1,1) (0,1).
    static const float kCorners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
    TLitVert v[6];
    for (int k = 0; k < 6; ++k) {
      float x = left + kCorners[k][0] * across, y = top + kCorners[k][1] * lengths[i];
      // Swapping the position but not the uv turns the picture: the texture's top cap lands at the
      // left end.
      if (mHorizontal) std::swap(x, y);
      v[k].position = TVec3(x, y, 0.1f);
      v[k].color = white;
      v[k].uv = TVec2(kCorners[k][0], kCorners[k][1]);
    }
    renderer->GetDefault2dEffect()->SetTexture(texture);
    renderer->DrawVertices(4, TVertexSet(v, 6));
    offset += lengths[i];
  }
}

bool TSlider::OnThumb(TPoint point) const {
  const TRect& r = mThumb->GetRect();
  // Right and bottom edges lie outside, as is usual for pixel rectangles.
  return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
}

bool TSlider::OnMouseDown(TPoint point) {
  if (OnThumb(point)) {
    // Where inside the thumb it was grabbed; subtracting this during the drag keeps the thumb from
    // jumping to the pointer.
    mDragPoint = TPoint(point.x - mThumb->GetRect().left, point.y - mThumb->GetRect().top);
    mDragging = true;
    SetMouseTracking(true);
    return true;
  }
  const bool before = mHorizontal ? point.x < mThumb->GetRect().left : point.y < mThumb->GetRect().top;
  Send(before ? TMessage::kSliderPageUp : TMessage::kSliderPageDown);
  return true;
}

bool TSlider::OnMouseMove(TPoint point) {
  ShowThumbTexture(OnThumb(point) || mDragging);
  const bool inside = point.x >= 0 && point.y >= 0 && point.x < GetWidth() && point.y < GetHeight();
  // Tracking outlasts the slider's bounds during a drag, so the drag can go on beside the rail.
  SetMouseTracking(inside || mDragging);
  if (!mDragging) return false;
  float v;
  // A thumb as long as the rail leaves no room to move: 0, not a division by zero.
  if (mHorizontal) {
    // Room 180, grabbed at 5, pointer at 95: 90 / 180 = 0.5. Pointers past either end are clamped
    // by SetValue.
    const int room = GetWidth() - mThumb->GetWidth();
    v = room > 0 ? static_cast<float>(point.x - mDragPoint.x) / room : 0;
  } else {
    const int room = GetHeight() - mThumb->GetHeight();
    v = room > 0 ? static_cast<float>(point.y - mDragPoint.y) / room : 0;
  }
  SetValue(v, false);
  return true;
}

bool TSlider::OnMouseUp(TPoint point) {
  if (!mDragging) return false;
  // Cleared before the message goes out, so a parent that asks IsDragging in its handler gets
  // false.
  mDragging = false;
  ShowThumbTexture(OnThumb(point));
  const bool inside = point.x >= 0 && point.y >= 0 && point.x < GetWidth() && point.y < GetHeight();
  if (!inside) SetMouseTracking(false);
  Send(TMessage::kSliderMouseUp);
  mDragPoint = TPoint(0, 0);
  return true;
}

bool TSlider::OnMouseLeave() {
  // A drag keeps its rollover picture and tracking until the button is released.
  if (mDragging) return true;
  ShowThumbTexture(false);
  SetMouseTracking(false);
  return true;
}

}  // namespace LS50
