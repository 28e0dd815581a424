#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "core/base/class_id.h"
#include "core/base/qm_link_list.h"
#include "core/base/rect.h"
#include "render/draw_spec.h"
#include "render/texture.h"

namespace LS50 {

class TSprite;
typedef boost::shared_ptr<TSprite> TSpritePtr;

// A node of a tree of drawable images: an optional texture, a draw
// spec relative to the parent, a layer ordering it among its
// siblings (negative layers draw before the node's own texture), a
// visibility switch and the children. The parent owns its children; a child
// knows its parent by a plain pointer, cleared when it leaves the list.
// Owners and animation tasks change the draw spec and the layer directly.
// Depth: 0 the node alone, each level down depth - 1, negative unlimited.
// Main thread only.
class TSprite : public boost::enable_shared_from_this<TSprite> {
 public:
  QM_SELF_CLASS_ID

  static TSpritePtr Create(int layer, const TTexturePtr& texture);
  // Live sprites in the process (also in the setting "current_sprite_count").
  static int GetLiveCount();

  explicit TSprite(int layer);
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  virtual const char* GetClassName() const { return "TSprite"; }
  virtual bool IsKindOf(TClassId id) const { return id == &ClassId; }
  virtual bool IsType(TClassId id) const { return id == &ClassId; }
  virtual ~TSprite();
  virtual void Draw(const TDrawSpec& parentSpec, int depth);
  virtual bool RemoveChild(const TSpritePtr& child);
  // The covered rectangle, children included, visible or not; without a
  // texture and children (10000000, 10000000, -10000000, -10000000).
  virtual TRect GetRect(const TDrawSpec& parentSpec, int depth);
  // alphaThreshold < 0 tests the rectangle only; else the pixel under the
  // point must have at least that alpha. Not inside a frame or render target.
  virtual bool HitTest(const TPoint& point, const TDrawSpec& parentSpec, int alphaThreshold, int depth);
  virtual void SetTexture(const TTexturePtr& texture) { mTexture = texture; }
  // Stable: children of one layer keep their order of insertion.
  virtual void SortChildren();
  virtual void DrawSelf(const TDrawSpec& spec);

  void SetVisible(bool visible) { mVisible = visible; }
  bool IsVisible() const { return mVisible; }
  void SetLayer(int layer, bool noSort);
  int GetLayer() const { return mLayer; }
  void AddChild(const TSpritePtr& child, bool noSort);
  void RemoveChildren();
  TSprite* GetParent() const { return mParent; }
  const TTexturePtr& GetTexture() const { return mTexture; }
  TQmLinkList<TSpritePtr>& GetChildren() { return mChildren; }

 protected:
  TSprite* mParent = nullptr;
  bool mVisible = true;
  int mLayer;
  TTexturePtr mTexture;

 public:
  TDrawSpec mSpec;

 protected:
  TQmLinkList<TSpritePtr> mChildren;
};

// Orders sprites by layer (lower first).
bool operator<(const TSpritePtr& a, const TSpritePtr& b);

}  // namespace LS50
