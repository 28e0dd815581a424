#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/colour.h"
#include "core/base/matrix.h"
#include "core/base/rect.h"
#include "core/base/vec.h"
#include "core/base/mutex.h"
#include "render/render_types.h"

namespace LS50 {

class TDrawCache;
class TEffect;
class T2dEffect;
class TTexture;
class TTextGraphic;

// The 3D effects read the scene's lights and ambient colour; nothing in the
// 2D engine changes them.
struct TSceneState {
  TColor ambient{0.0f, 0.0f, 0.0f, -1.0f};
  std::vector<TLight> lights;
};

// The draw front end's state record. Main thread only, except the render
// mutex, which the loader thread and locked textures take as well.
struct TRendererState {
  static constexpr int kRing = 60;

  uint32_t thrash[kRing] = {};
  int ringIndex = 0;
  float framesPerSecond = 0.0f;
  float averageThrash = 0.0f;
  uint32_t maximumThrash = 0;
  int frameTime = 0;
  uint32_t frameNumber = 0;  // frames begun; the passes of one frame share it
  uint32_t timestamps[kRing] = {};
  bool overlay = false;
  float screenFade = 0.0f;  // black over the frame: 0 none, 1 opaque
  std::unique_ptr<TTextGraphic> overlayText;  // made on the overlay's first frame
  boost::shared_ptr<TTexture> requestedTexture;
  boost::shared_ptr<TTexture> boundPage;
  // Pictures moved off their pages when the requested texture was chosen.
  uint32_t pageMoves = 0;
  boost::shared_ptr<TTexture> captureTexture;
  std::vector<TRect> clipStack;
  std::vector<TRect> viewportStack;
  int width = 0;
  int height = 0;
  bool is2d = false;
  bool is3d = false;  // inside Begin3d..End3d (entered from the 2D state)
  TMat4 projection2d;  // the 2D state's projection while the 3D state runs
  bool projectionSet2d = false;
  bool inFrame = false;
  bool inRenderTarget = false;
  bool statistics = true;
  bool viewIdentity = false;
  bool worldIdentity = false;
  bool projectionSet = false;
  bool fixedState = false;
  TSceneState scene;
  std::unique_ptr<TDrawCache> drawCache;
  TMutex renderMutex;
  boost::shared_ptr<TEffect> currentEffect;
  // The current effect when its state was last put into the platform, and
  // the platform's state epoch then; null when it must be applied again.
  const TEffect* appliedEffect = nullptr;
  uint32_t appliedEpoch = 0;
  boost::shared_ptr<T2dEffect> default2dEffect;
};

}  // namespace LS50
