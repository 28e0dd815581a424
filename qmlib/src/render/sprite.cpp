/*
 * Walks a tree of sprites to draw, measure and hit-test it. Each visit combines the node's own
 * draw spec with the one handed down, so a parent's spec carries into its subtree. Draw relies on
 * child lists sorted by layer to put negative layers behind the node's own texture. HitTest checks
 * the rectangle first, then draws the tree into a small shared target and reads one pixel back.
 * The live sprite count decides when that target is released.
 */
#include "render/sprite.h"

#include <algorithm>
#include <cmath>

#include "core/services/settings_access.h"
#include "render/renderer.h"

namespace LS50 {

namespace {

int gLiveSprites = 0;
// The 4 x 4 render target of the pixel hit test, shared by all sprites and
// kept while any sprite exists.
TTexturePtr gHitTarget;

void PublishCount() { SetEngineSetting(str("current_sprite_count"), str::Printf("%d", gLiveSprites)); }

}  // namespace

bool operator<(const TSpritePtr& a, const TSpritePtr& b) { return a->GetLayer() < b->GetLayer(); }

TSpritePtr TSprite::Create(int layer, const TTexturePtr& texture) {
  TSpritePtr sprite(new TSprite(layer));
  if (texture) sprite->SetTexture(texture);
  return sprite;
}

int TSprite::GetLiveCount() { return gLiveSprites; }

TSprite::TSprite(int layer) : mLayer(layer), mSpec(TVec2(0, 0), 1.0f, 1.0f, 0) {
  ++gLiveSprites;
  PublishCount();
}

TSprite::~TSprite() {
  RemoveChildren();
  if (--gLiveSprites == 0) gHitTarget.reset();
  PublishCount();
}

// With noSort the parent's list stays in its old order until SortChildren runs, so several layers
// can change for one sort.
void TSprite::SetLayer(int layer, bool noSort) {
  if (layer == mLayer) return;
  mLayer = layer;
  if (mParent && !noSort) mParent->SortChildren();
}

void TSprite::AddChild(const TSpritePtr& child, bool noSort) {
  // An empty child pointer would be dereferenced by every later sort and draw.
  if (!child) return;
  if (child->mParent) {
    if (child->mParent == this) return;
    child->mParent->RemoveChild(child);
  }
  mChildren.PushBack(child);
  if (!noSort) SortChildren();
  child->mParent = this;
}

bool TSprite::RemoveChild(const TSpritePtr& child) {
  for (auto it = mChildren.Begin(), end = mChildren.End(); it != end; ++it) {
    if (*it == child) {
      // The back pointer is cleared before the erase, which may release the last reference to the
      // child.
      child->mParent = nullptr;
      mChildren.Erase(it);
      return true;
    }
  }
  return false;
}

void TSprite::RemoveChildren() {
  // Children also held elsewhere outlive this list, so none may keep a pointer to this parent.
  for (auto it = mChildren.Begin(), end = mChildren.End(); it != end; ++it) (*it)->mParent = nullptr;
  mChildren.Clear();
}

void TSprite::SortChildren() { mChildren.Sort(); }

void TSprite::DrawSelf(const TDrawSpec& spec) {
  if (mTexture) mTexture->Draw(spec);
}

void TSprite::Draw(const TDrawSpec& parentSpec, int depth) {
  if (!mVisible) return;
  const TDrawSpec combined = mSpec.GetRelative(parentSpec);
  if (depth == 0 || mChildren.IsEmpty()) {
    DrawSelf(combined);
    return;
  }
  auto it = mChildren.Begin();
  const auto end = mChildren.End();
  // Needs the sorted list: the loop stops at the first layer of 0 or more. Layers -2, -1, 0, 3
  // draw as -2, -1, own texture, 0, 3.
  for (; it != end && (*it)->mLayer < 0; ++it) (*it)->Draw(combined, depth - 1);
  DrawSelf(combined);
  for (; it != end; ++it) (*it)->Draw(combined, depth - 1);
}

TRect TSprite::GetRect(const TDrawSpec& parentSpec, int depth) {
  const TDrawSpec combined = mSpec.GetRelative(parentSpec);
  // Left and right, top and bottom are inverted: returned unchanged for a node with nothing to
  // measure, it makes HitTest find every point outside.
  TRect rect(10000000, 10000000, -10000000, -10000000);
  if (mTexture) {
    TVec2 corners[4];
    mTexture->GetVertices(combined, corners, nullptr);
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
      minX = std::min(minX, corners[i].x), maxX = std::max(maxX, corners[i].x);
      minY = std::min(minY, corners[i].y), maxY = std::max(maxY, corners[i].y);
    }
    rect = TRect(int(minX), int(minY), int(maxX), int(maxY));
  }
  if (depth != 0) {
    for (auto it = mChildren.Begin(), end = mChildren.End(); it != end; ++it)
      rect = rect.Union((*it)->GetRect(combined, depth - 1));
  }
  return rect;
}

bool TSprite::HitTest(const TPoint& point, const TDrawSpec& parentSpec, int alphaThreshold, int depth) {
  if (!mVisible) return false;
  const TRect r = GetRect(parentSpec, depth);
  if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom) return false;
  if (alphaThreshold < 0) return true;

  // Without a renderer (tools, tests) there is nothing to draw the pixel with.
  TRenderer* renderer = TRenderer::GetExisting();
  if (!renderer) return false;
  if (!gHitTarget) gHitTarget = TTexture::Create(4, 4, true, 1);
  // A target the platform could not make fails the test like a refused render target.
  if (!gHitTarget || !renderer->BeginRenderTarget(gHitTarget)) return false;
  renderer->FillRect(TRect(1, 1, 2, 2), TColor(0, 0, 0, 0), TTexturePtr());
  {
    T2dDrawGuard guard;
    TDrawSpec s(parentSpec);
    s.blendMode = 6;
    // Moves the tested point onto target pixel (1, 1), the one cleared above: point (120, 45)
    // gives a shift of (-119, -44).
    s.matrix.row[2].x += 1.0f - float(point.x);
    s.matrix.row[2].y += 1.0f - float(point.y);
    Draw(s, depth);
  }
  renderer->EndRenderTarget();

  uint32_t* pixels = nullptr;
  int pitch = 0;
  if (!gHitTarget->Lock(&pixels, &pitch, TTexture::kLockRead)) return false;
  // Drops the threshold's low four bits: 255 becomes 240, so a pixel of alpha 240 still passes in
  // this mode.
  if (renderer->GetOption(str("16bitmode")).ToInt() != 0 && alphaThreshold > 240) alphaThreshold &= ~0xF;
  // The pitch counts pixels, so pitch + 1 is row 1, column 1.
  const int alpha = int(TColor32(pixels[pitch + 1]).GetA());
  gHitTarget->Unlock();
  return alphaThreshold <= alpha;
}

}  // namespace LS50
