#pragma once

#include <cstdint>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "core/base/colour.h"
#include "core/base/matrix.h"
#include "core/base/rect.h"
#include "core/base/vec.h"
#include "core/base/str.h"
#include "render/renderer_state.h"

namespace LS50 {

class TEffect;
class T2dEffect;
class TGLRenderer;
class TTexture;
class TVertexSet;

// The option the loader thread polls: "1" when the renderer draws nothing.
extern const char kGfxNullOption[];

// The one object through which the program draws: frame, 2D and
// render-target states, clip and viewport stacks, the current effect, vertex
// batching and frame statistics. Owns the platform renderer, the only code
// that reaches OpenGL. Main thread only; BeginDraw..EndDraw and
// BeginRenderTarget..EndRenderTarget hold the render mutex.
class TRenderer {
 public:
  // Created on first call (needs the OpenGL context current).
  static TRenderer* GetInstance();
  // The singleton or null, without creating it.
  static TRenderer* GetExisting() { return sInstance; }
  static void DestroyInstance();
  // The render mutex, for texture and loader code; null before the renderer exists.
  static TMutex* GetRenderMutex();

  // Frame. A frame drawn by parts may be drawn by its caller more than
  // once: after EndDraw, while DrawsAgain, the caller begins it again and
  // makes the same draws. The first pass only records what the frame draws;
  // when nothing differs from the frame before, the display keeps that one
  // (TakeFrameKept), else a second pass fills only the rectangles where the
  // two differ, over the kept frame (or everything, when they differ too
  // much or in ways the record cannot place). A frame not drawn by parts is
  // drawn once, whole. Parts exist because Mesa rasterises on the CPU where
  // there is no GPU: a whole frame redrawn for every small change kept a
  // quiet game busier than a peer engine's (bench/idle_cpu.sh).
  bool BeginDraw(bool byParts = false);
  void EndDraw(bool present);
  bool DrawsAgain() const;
  // Whether the last frame left the display as it was (nothing to
  // present); reading it clears it.
  bool TakeFrameKept();
  // The display lost what it showed (uncovered, resized, made again): the
  // next frame is drawn whole.
  void ForgetShownFrame();
  void Clear(float depth);
  bool BeginRenderTarget(const boost::shared_ptr<TTexture>& target);
  void EndRenderTarget();
  bool IsDrawing() const { return mState->inFrame || mState->inRenderTarget; }
  // Draws what waits in the batch: before a texture it reads changes storage.
  void FlushDraws();
  bool Is2d() const { return mState->is2d; }
  bool IsOutsideRenderTarget() const { return !mState->inRenderTarget; }
  bool ToggleDebugOverlay();
  // Black of that opacity over every frame from now on (0 none): the fade
  // around display switches.
  void SetScreenFade(float level) { mState->screenFade = level; }
  float GetScreenFade() const { return mState->screenFade; }

  // 2D state.
  bool Begin2d();
  void End2d();
  // A 3D state entered from the 2D state, for models drawn among pictures:
  // effects other than the 2D one apply (materials, lights, depth), the
  // projection keeps the 2D state's pixels and reaches depth pixels towards
  // and away from the viewer. End3d goes back to the 2D state. Needed because
  // the 2D state ignores SetEffect: a model drawn there would be flat, unlit.
  bool Begin3d(float depth);
  void End3d();
  bool Is3d() const { return mState->is3d; }

  // Effects and drawing.
  void SetEffect(const boost::shared_ptr<TEffect>& effect);
  const boost::shared_ptr<TEffect>& GetEffect() const { return mState->currentEffect; }
  const boost::shared_ptr<T2dEffect>& GetDefault2dEffect() const { return mState->default2dEffect; }
  void DrawVertices(int primitive, const TVertexSet& vertices);
  void DrawIndexedVertices(int primitive, const TVertexSet& vertices, const uint16_t* indices, int indexCount);
  void FillRect(const TRect& rect, const TColor& color, const boost::shared_ptr<TTexture>& target);
  // Resolves the texture a draw binds (loads it, drops slow ones, takes an
  // animated texture's current frame) and ends the batch when it differs
  // from the bound one; returns the texture to bind (none for a slow one).
  // wraps: the draw repeats or mirrors the texture beyond its edges.
  const boost::shared_ptr<TTexture>& BindTexture(const boost::shared_ptr<TTexture>& texture, bool wraps = false);

  // Clip and viewport stacks (the bottom entry is never removed).
  void PushClipRect(const TRect& rect);
  void PopClipRect();
  TRect GetClipRect() const;
  void PushViewport(const TRect& rect);
  void SetViewport(const TRect& rect);
  void PopViewport();
  TRect GetViewport() const;

  // Matrices.
  void SetWorldMatrix(const TMat4& m);
  void SetViewMatrix(const TMat4& m);
  void SetProjectionMatrix(const TMat4& m);
  void SetOrthoProjection(float nearPlane, float farPlane);
  TMat4 GetWorldMatrix() const;
  TMat4 GetViewMatrix() const;
  TMat4 GetProjectionMatrix() const;
  TColor GetAmbientLight() const { return mState->scene.ambient; }
  TSceneState& GetScene() { return mState->scene; }

  // Options: "fps", "initcache", "width", "height".
  void SetOption(const str& key, const str& value);
  str GetOption(const str& key) const;

  // Capture of the next frame into a texture of the screen's size.
  void SetCaptureTexture(const boost::shared_ptr<TTexture>& texture);
  boost::shared_ptr<TTexture> GetCaptureTexture() const { return mState->captureTexture; }

  TGLRenderer* GetPlatformRenderer() const { return mPlatform.get(); }
  TRendererState& GetState() { return *mState; }
  float GetFramesPerSecond() const { return mState->framesPerSecond; }
  // The frame being drawn (every pass of it), counted from 1; 0 before any.
  uint32_t GetFrameNumber() const { return mState->frameNumber; }
  // The statistics overlay's text of this moment (version, frame rate,
  // sprites, memory and texture figures), as the overlay shows it.
  str FormatOverlayText() const;

  ~TRenderer();

 private:
  class TCacheTarget;
  struct TFrameParts;
  TRenderer();
  void BeginPass(bool byParts);
  void EndPass();
  void DecideNextPass();
  static bool DrawnAsRecorded(const TFrameParts& p);
  void DrawPasses(int primitive, const TVertexSet& vertices, const uint16_t* indices, int indexCount,
                  bool indexed);
  // Makes texture the requested one, ending the batch when its page differs.
  void Request(const boost::shared_ptr<TTexture>& texture);
  void UpdateStatistics();
  void DrawOverlay();
  void DrawScreenFade();

  static TRenderer* sInstance;

  std::unique_ptr<TRendererState> mState;
  std::unique_ptr<TGLRenderer> mPlatform;
  std::unique_ptr<TCacheTarget> mCacheTarget;
  std::unique_ptr<TFrameParts> mParts;
};

// Enters the renderer's 3D state from its 2D state for a scope; goes back
// to the 2D state at scope end when entering succeeded.
class T3dDrawGuard {
 public:
  explicit T3dDrawGuard(float depth);
  ~T3dDrawGuard();
  T3dDrawGuard(const T3dDrawGuard&) = delete;
  T3dDrawGuard& operator=(const T3dDrawGuard&) = delete;
  bool IsActive() const { return mActive; }

 private:
  bool mActive;
};

// Enters the renderer's 2D state for a scope; leaves it at scope end when
// entering succeeded.
class T2dDrawGuard {
 public:
  T2dDrawGuard();
  ~T2dDrawGuard();
  T2dDrawGuard(const T2dDrawGuard&) = delete;
  T2dDrawGuard& operator=(const T2dDrawGuard&) = delete;
  bool IsActive() const { return mActive; }

 private:
  bool mActive;
};

}  // namespace LS50
