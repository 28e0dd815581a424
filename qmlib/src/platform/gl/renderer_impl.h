#pragma once

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/colour.h"
#include "core/base/matrix.h"
#include "core/base/rect.h"
#include "core/base/vec.h"
#include "core/base/str.h"
#include "core/base/tls.h"
#include "platform/gl/gl_span_cache.h"
#include "render/render_types.h"

namespace LS50 {

class TFrameRecord;
class TGLFramePacer;
class TGLStreamBuffer;
class TGLUnitProgram;
class TRenderer;
class TTexture;
class TVertexSet;

// The fixed-function OpenGL back end of the draw front end: the only drawing
// code that calls OpenGL. It keeps what OpenGL must be told again after a
// change of target, translates the engine's enumerations and performs the
// draws. Coordinates come in top-left (y down) and are turned into OpenGL's
// bottom-left conventions only here. Main thread, inside the render lock;
// render state is cached so that unchanged settings cost no OpenGL call.
class TGLRenderer {
 public:
  // frontEnd receives the viewport and clip pushes of render targets and
  // serves capture requests; may be null (tests of the back end alone).
  explicit TGLRenderer(TRenderer* frontEnd);
  ~TGLRenderer();
  TGLRenderer(const TGLRenderer&) = delete;
  TGLRenderer& operator=(const TGLRenderer&) = delete;

  static TGLRenderer* GetInstance() { return sInstance; }
  // For drawing that sets OpenGL's matrices or reads its viewport itself: on
  // the renderer's thread, its own matrices are back in OpenGL.
  static void SettleMatricesForOthers();

  // Render state.
  void SetBlendMode(int mode);
  int GetBlendMode() const { return mBlendMode; }
  void SetAlphaTest(uint8_t ref);
  void SetDepthWrite(bool on);
  void SetDepthTest(bool on);
  void SetColorWrite(bool on);
  void SetAlphaWrite(bool on);
  void SetCullMode(int mode);
  void SetShadeModel(int model);
  void SetAmbientLight(const TColor& color);
  void SetMaterial(const TMaterial& material);
  void SetLight(int index, const TLight* light);
  void SetTextureWrap(int wrapS, int wrapT, int unit);
  void SetTextureFilter(int mode);
  void SetTexture(const boost::shared_ptr<TTexture>& texture);
  const boost::shared_ptr<TTexture>& GetTexture() const { return mTexture; }
  // Textures one batch of sprites may sample, each on its own unit (1 while
  // a draw needs the fixed pipeline's single texture: outlines, ramp
  // shading, wrap modes set on other units).
  int GetBatchTextureUnits();
  // Whether batches over several textures have their program yet.
  bool HasBatchProgram() const;
  // The batches drawn until the next call sample textures[u] where units[v]
  // (vertex v) is u, in place of the current texture; count 0 ends that.
  // The arrays live until then.
  void SetBatchUnits(const boost::shared_ptr<TTexture>* textures, int count, const uint8_t* units);
  // Moves on whenever a render state an effect sets (blend, masks, alpha and
  // depth tests, culling, filter, wrap) may have changed: an effect applied
  // at one value need not be applied again while it stays.
  uint32_t GetStateEpoch() const { return mStateEpoch; }
  void SetEffectTexture(const boost::shared_ptr<TTexture>& texture) { mEffectTexture = texture; }
  void SetOption(const str& key, const str& value);
  str GetOption(const str& key) const;

  // Outline pass after every draw, and ramp shading of meshes; both off
  // unless switched on.
  void SetOutlineOverlay(bool on) { mOutlineOverlay = on; }
  void SetRampShading(bool on) { mRampShading = on; }
  void SetOutline(const TColor& color, float width) { mOutlineColor = color; mOutlineWidth = width; }

  // Matrices, viewport and clip.
  void SetWorldMatrix(const TMat4& m);
  void SetViewMatrix(const TMat4& m);
  void SetProjectionMatrix(const TMat4& m);
  TMat4 GetWorldMatrix() const { return mWorld; }
  TMat4 GetViewMatrix() const { return mView; }
  TMat4 GetProjectionMatrix() const { return mProjection; }
  void SetOrtho2D(float nearPlane, float farPlane);
  void SetViewport(int left, int top, int right, int bottom);
  TRect GetViewport() const { return mViewport; }
  void SetClipRect(const TRect& rect);
  TRect GetClipRect() const { return mClipRect; }
  void GetTargetSize(int* width, int* height) const;

  // The display's size, which the display layer reports (initially the
  // context's first viewport).
  void SetDisplaySize(int width, int height) { mDisplayWidth = width; mDisplayHeight = height; }

  // Frame and targets.
  bool BeginFrame();
  bool Begin2d();
  void End2d() {}
  // Lit models among 2D pictures: their normals are scaled with them, so
  // they are made unit length again before lighting.
  void Begin3d();
  void End3d();
  void Clear();
  // Clears the display's depth if this frame has not yet, when it is the
  // bound frame buffer.
  void ClearStaleDepth();
  void Flush(bool present);
  void EndFrame(bool present);
  bool BeginRenderTarget(const boost::shared_ptr<TTexture>& texture);
  void EndRenderTarget();
  void BindTexture();
  void UnbindTexture();
  void DrawVertices(int primitive, const TVertexSet& vertices);
  void DrawIndexedVertices(int primitive, const TVertexSet& vertices, const uint16_t* indices, int indexCount);
  // A triangle list of quads of four corners each, indexed 0 1 2 0 2 3 per
  // quad as the indices given are.
  void DrawQuads(const TVertexSet& vertices, const uint16_t* indices, int indexCount);
  // Both edges included; with a texture, fills inside its pixels.
  void FillRect(int left, int top, int right, int bottom, const TColor& color,
                const boost::shared_ptr<TTexture>& texture);

  // Clears the colour of the whole target (the frame's background).
  void ClearColor(const TColor& color);
  // "renderer, GL version" of the context, for reports.
  str GetRendererName() const;
  // Draw calls issued since the renderer was made.
  long GetDrawCallCount() const { return mDrawCalls; }
  const TGLSpanCache& GetSpanCache() const { return *mSpanCache; }
  TGLSpanCache& GetSpanCache() { return *mSpanCache; }

  // Drawing the display by parts. Every display draw of a pass goes into
  // the record (when one is given); a kPassRecord pass then fills nothing, a
  // kPassParts pass fills only inside the rectangles (each draw once per
  // rectangle it meets, cut to it), a kPassWhole pass fills everything. Set
  // before BeginFrame; the rectangles are copied. A kPassParts pass given
  // the record of the same frame's recording pass leaves out, in each
  // rectangle, the draws that a later draw paints over there.
  enum EFramePass { kPassWhole, kPassRecord, kPassParts };
  void SetFramePass(EFramePass pass, TFrameRecord* record, const std::vector<TRect>& rects,
                    const TFrameRecord* recorded = nullptr);
  // The parts pass drew otherwise than its recording pass up to a draw it
  // trusted to paint over the draws before it: its pixels cannot be
  // trusted.
  bool LostCover() const;
  // Whether this frame's pixels will be filled at all (a test run may skip
  // frames nobody reads).
  bool WillFillFrame() const;
  // The finished frame kept beside the display, so that a later frame can
  // draw only what changed over it. KeepFrame copies the rectangles (null:
  // all) of the display into it; RestoreKeptFrame puts all of it back on the
  // display. False where the context cannot keep one (a multisampled
  // display).
  bool CanKeepFrames();
  // CanKeepFrames at a frame's start, before anything is drawn: there, on a
  // new display size, whether the display itself keeps its frame after a
  // present is found out (and then no copy of it is made).
  bool BeginKeptFrames();
  bool DisplayKeepsFrames() const { return mDisplayKeeps; }
  bool KeepFrame(const std::vector<TRect>* rects);
  bool RestoreKeptFrame();
  // A draw onto the display that does not pass through the draw calls above
  // (a texture copied straight to the screen): the frame's record no longer
  // tells what changed. False while a pass only records: the caller then
  // draws nothing.
  static bool NoteDisplayDrawOutside();

  // Pixels of the current target (the display, or the render target being
  // drawn), rows from the top, as TColor32 words.
  void ReadPixels(const TRect& rect, std::vector<uint32_t>& out) const;

  // Forgets the cached OpenGL state (after code outside the back end has
  // changed it); the next setting of each goes to OpenGL again.
  void InvalidateStateCache();

 private:
  // Clears the bound frame buffer's depth now.
  void ClearDepth();
  // The rect (inclusive) spans the whole target being drawn into.
  bool CoversTarget(int left, int top, int right, int bottom) const;
  // What a bind told OpenGL about one texture unit.
  struct TBoundTexture {
    const void* data = nullptr;
    unsigned int name = ~0u;
    uint32_t epoch = 0;
    int filter = -1;
    bool mip = false;
    int wrapS = -1, wrapT = -1;
    bool operator==(const TBoundTexture& o) const {
      return data == o.data && name == o.name && epoch == o.epoch && filter == o.filter && mip == o.mip &&
             wrapS == o.wrapS && wrapT == o.wrapT;
    }
  };
  struct TBatchShape {
    bool uniformColor = false;
    uint32_t color = 0;
    bool quads = false;
  };
  static constexpr int kUnits = 16;
  TBoundTexture WantedBinding(const boost::shared_ptr<TTexture>& texture, int unit) const;
  // The units (bits) whose triangles in the batch lay their texels on the
  // pixel grid (see UnitsOnTexelGrid): there linear filtering may sample
  // the nearest texel.
  uint32_t UnitsOnGrid(int primitive, const TVertexSet& vertices, const uint16_t* indices, int indexCount,
                       bool units);
  void BindUnits();
  TBatchShape ExamineBatch(const uint8_t* base, int count, int stride, int colorOffset, bool triangleList) const;
  const uint16_t* QuadIndices(int count);
  void DrawPrimitives(int primitive, const TVertexSet& vertices, const uint16_t* indices, int indexCount,
                      bool cornerQuads);
  bool PaintsOpaque() const;
  bool TexelsReachBlend() const;
  // Every texel of the texture's storage (its page, for a part of one) is
  // opaque.
  bool IsOpaquePicture(const boost::shared_ptr<TTexture>& texture) const;
  bool DropsClearFragments() const;
  // What the draw last recorded hides of what lies under it: the largest of
  // its quads that is an opaque picture with no alpha below one, written
  // over the target. Empty when none is.
  TRect CoverOf(int primitive, const TVertexSet& vertices) const;
  // The state writes an opaque picture over whatever lies under it.
  bool QuadsMayCover() const;
  // The pixels the quad of corners [first, first + 4) of the draw last
  // recorded paints over: an opaque picture in a colour of full alpha,
  // upright. Empty when it is not one.
  TRect QuadCover(const TVertexSet& vertices, int first) const;
  // Whether some quads of a batch of corner quads change no pixel: each
  // corner of alpha 0 (looked for when fadedDropped: such fragments are
  // dropped, and the batch is not of one colour), or wholly under a later
  // quad of the batch that paints over what lies under it (on the
  // display). The others' indices are then in mShownIndices.
  bool LeaveOutUnseenQuads(const TVertexSet& vertices, const uint16_t* indices, int indexCount, bool fadedDropped);
  bool SpansMayBePicture() const;
  void DrawSpanPictures(const std::vector<TGLSpanCache::TPicture>& pictures);
  void PushTargetProjection();
  void PopProjection();
  // Screen vertices are drawn with the target's pixel matrices. They stay
  // in OpenGL from one screen draw to the next (each change of a matrix or
  // the viewport costs the driver a new vertex state), and the renderer's
  // own are put back before anything else reads them.
  void UseScreenMatrices();
  void SettleMatrices();
  void ApplyModelView();
  void LoadProjection();  // the renderer's own projection into OpenGL
  void ApplyViewport(const TRect& rect);
  void ApplyClip(const TRect& rect);
  void EnableState(unsigned int cap, bool on, int8_t& cached);
  void TextureReplaces(bool on);
  void ClientArray(unsigned int array, bool on, int8_t& cached);
  bool IsRenderTargetActive() const { return mRenderTarget.get() != nullptr; }
  void CaptureFrame();
  bool DrawsDisplay() const;
  // Records a display draw; false when this pass fills nothing of it.
  bool RecordDisplayDraw(int primitive, const TVertexSet& vertices, const uint16_t* indices, int indexCount,
                         bool cornerQuads);
  bool RecordDisplayFill(const TRect& rect, const TColor& color);
  TRect RecordedClip() const;
  bool PassDrawsLastRecorded();
  uint64_t DrawKey(int primitive, int kind, int vertexCount) const;
  // Runs fill once, or in a parts pass once inside each rectangle the draw meets.
  template <class F>
  void FillInPassRects(const F& fill);
  bool MakeKeptFrame(int width, int height);
  bool ProbeDisplayKeeps();
  int CurrentColorMask();
  void ApplyColorMask(int mask);

  static TGLRenderer* sInstance;

  TRenderer* mFrontEnd;
  bool mOutlineOverlay = false;
  bool mRampShading = false;
  TColor mOutlineColor;
  float mOutlineWidth = 3.0f;
  boost::shared_ptr<TTexture> mEffectTexture;
  TRect mClipRect;
  boost::shared_ptr<TTexture> mRenderTarget;
  boost::shared_ptr<TTexture> mTexture;
  int mBlendMode = -1;
  int mFilterMode = 1;
  int mWrapS[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  int mWrapT[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  TMat4 mWorld;
  TMat4 mView;
  TMat4 mProjection;
  // Whether OpenGL holds the screen matrices, and for which target.
  struct TScreenKey {
    int width = -1, height = -1;
    bool target = false;
    float nearPlane = 0, farPlane = 0;
    bool operator==(const TScreenKey& o) const {
      return width == o.width && height == o.height && target == o.target && nearPlane == o.nearPlane &&
             farPlane == o.farPlane;
    }
  };
  bool mScreenMatrices = false;
  TScreenKey mScreenKey;
  std::thread::id mThread = std::this_thread::get_id();
  TRect mViewport;
  int mViewportPixels[2] = {0, 0};  // the size OpenGL's viewport was given for mViewport
  float mFarPlane = 1.0f;
  float mNearPlane = -1.0f;
  int mDisplayWidth = 0;
  int mDisplayHeight = 0;
  bool mBgraColors = false;  // colour arrays read the packed words directly
  bool mFlipRenderTarget = false;
  bool mFlipRead = false;

  // Cached OpenGL state: -1 unknown.
  int8_t mBlendOn = -1, mAlphaTestOn = -1, mDepthTestOn = -1, mCullOn = -1, mLightingOn = -1;
  int8_t mTexture2DOn = -1, mVertexArrayOn = -1, mTexCoordArrayOn = -1, mNormalArrayOn = -1, mColorArrayOn = -1;
  int mGLBlendMode = -2;
  int mAlphaRef = -1;
  int8_t mDepthMask = -1;
  int8_t mTexReplace = -1;  // texture unit 0's environment: 1 replace, 0 modulate
  int mColorMask = -1;
  int mCullFront = -1;
  int mShadeModel = -1;
  uint32_t mStateEpoch = 0;
  // A frame nobody will look at (a test run's between the frames it reads):
  // everything is drawn as ever, but the display's pixels are not filled.
  bool mFrameUnseen = false;
  // The display's depth still holds an earlier frame's: cleared when a draw
  // first tests against it (see ClearStaleDepth).
  bool mDepthStale = false;
  // The units the batch being drawn samples nearest, where linear
  // filtering is set.
  uint32_t mNearestUnits = 0;
  // What each texture unit holds, as far as this renderer bound it.
  TBoundTexture mUnitBound[kUnits];
  const boost::shared_ptr<TTexture>* mBatchTextures = nullptr;
  int mBatchUnitCount = 0;
  const uint8_t* mBatchUnits = nullptr;
  std::unique_ptr<TGLUnitProgram> mUnitProgram;
  std::vector<uint8_t> mColorBytes;
  std::vector<uint16_t> mQuadIndices;
  std::vector<std::pair<int, TRect>> mQuadCovers;  // first corner, pixels painted over
  std::vector<uint16_t> mShownIndices;
  std::unique_ptr<TGLStreamBuffer> mStream;
  std::unique_ptr<TGLFramePacer> mPacer;
  std::unique_ptr<TGLSpanCache> mSpanCache;
  long mDrawCalls = 0;
  // Drawing by parts (see SetFramePass).
  EFramePass mPass = kPassWhole;
  TFrameRecord* mRecord = nullptr;
  std::vector<TRect> mPassRects;
  std::vector<TRect> mDrawRects;  // the pass rectangles the current draw meets
  bool mDrawInRects = false;
  // Per pass rectangle, the index of the last recorded draw that paints
  // over all of it (-1: none), and the record it was found in.
  std::vector<long> mRectCovers;
  const TFrameRecord* mCoverRecord = nullptr;
  bool mLostCover = false;
  long mLastCover = -1;  // the highest of mRectCovers
  // Scissor of a parts pass, cut into every clip.
  bool mHasPassRect = false;
  TRect mPassRect{0, 0, 0, 0};
  unsigned int mKeptTexture = 0;
  int mKeptWidth = 0, mKeptHeight = 0;
  // The back buffer holds the last frame after a present (see BeginKeptFrames).
  bool mDisplayKeeps = false;
  int mDisplayKeepsWidth = 0, mDisplayKeepsHeight = 0;
};

}  // namespace LS50
