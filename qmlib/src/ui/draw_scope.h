#pragma once
// Windows draw inside the renderer's 2D state, which the window manager has
// entered already; a draw from elsewhere (a test, a tool) enters it for the
// scope. Main thread only.

#include <memory>

#include "render/renderer.h"

namespace LS50 {

class T2dScopeIfNeeded {
 public:
  T2dScopeIfNeeded() {
    TRenderer* renderer = TRenderer::GetExisting();
    if (renderer && !renderer->Is2d()) mGuard.reset(new T2dDrawGuard);
  }
  // True when drawing can go on: a renderer in its 2D state.
  bool IsActive() const {
    TRenderer* renderer = TRenderer::GetExisting();
    return renderer && renderer->Is2d();
  }

 private:
  std::unique_ptr<T2dDrawGuard> mGuard;
};

}  // namespace LS50
