#pragma once
// Sprites of the extras windows: by resource key, placed by their top-left
// corner (explicit centre (0, 0)), drawn with a neutral spec, whole subtree.

#include <memory>

#include "core/base/str.h"
#include "render/renderer.h"
#include "render/sprite.h"

// An empty key gives a sprite without texture.
LS50::TSpritePtr MakeExtrasSprite(const LS50::str& key, int layer, float x, float y);
void PlaceExtrasSprite(const LS50::TSpritePtr& sprite, float x, float y);
void DrawExtrasTree(const LS50::TSpritePtr& sprite);

// The 2D state for an extras window's drawing: the window pass has usually
// entered it already (a second Begin2d would only log a misuse); otherwise
// it is entered for the scope.
class TExtras2dScope {
 public:
  TExtras2dScope();

 private:
  std::unique_ptr<LS50::T2dDrawGuard> mGuard;
};

namespace LS50 {
class TWindow;
struct TPoint;
}  // namespace LS50

// A point the window received, in screen coordinates: the windows that draw
// in screen coordinates test the pointer there.
LS50::TPoint WindowPointToScreen(const LS50::TWindow* window, LS50::TPoint point);
