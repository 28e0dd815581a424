#include "render/renderer.h"
#include "render/texture_tracker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "model3d/effect.h"
#include "platform/gl/renderer_impl.h"
#include "platform/host/host.h"
#include "platform/host/test_hooks.h"
#include "render/animated_texture.h"
#include "render/draw_cache.h"
#include "render/frame_damage.h"
#include "render/picture_pages.h"
#include "render/proxy_texture.h"
#include "render/screen.h"
#include "render/surface_texture.h"
#include "render/vertex_set.h"
#include "ui/text_graphic.h"
#include "ui/window_manager.h"

namespace LS50 {

const char kGfxNullOption[] = "gfxnull";

TRenderer* TRenderer::sInstance = nullptr;

// Sends the draw cache's batches to the platform renderer.
class TRenderer::TCacheTarget : public TDrawCacheTarget {
 public:
  explicit TCacheTarget(TGLRenderer* platform) : mPlatform(platform) {}
  void DrawVertices(int primitive, const TVertexSet& vertices) override {
    mPlatform->DrawVertices(primitive, vertices);
  }
  void DrawIndexedVertices(int primitive, const TVertexSet& vertices, const uint16_t* indices,
                           int indexCount) override {
    mPlatform->DrawIndexedVertices(primitive, vertices, indices, indexCount);
  }
  void DrawQuads(const TVertexSet& vertices, const uint16_t* indices, int indexCount) override {
    mPlatform->DrawQuads(vertices, indices, indexCount);
  }
  const boost::shared_ptr<TTexture>& GetCurrentTexture() const override { return mPlatform->GetTexture(); }
  void TouchCurrentTexture() override { TTextureTracker::GetInstance()->Touch(mPlatform->GetTexture()); }
  int GetTextureUnits() const override { return mPlatform->GetBatchTextureUnits(); }
  void BeginUnits(const boost::shared_ptr<TTexture>* textures, int count, const uint8_t* units) override {
    if (count > 1) {
      for (int u = 0; u < count; ++u) TTextureTracker::GetInstance()->Touch(textures[u]);
      mPlatform->SetBatchUnits(textures, count, units);
      return;
    }
    mCurrent = mPlatform->GetTexture();
    mSetAside = true;
    mPlatform->SetTexture(textures[0]);
  }
  void EndUnits() override {
    if (mSetAside) mPlatform->SetTexture(mCurrent);
    mSetAside = false;
    mCurrent.reset();
    mPlatform->SetBatchUnits(nullptr, 0, nullptr);
  }

 private:
  TGLRenderer* mPlatform;
  boost::shared_ptr<TTexture> mCurrent;  // set aside while a batch draws another
  bool mSetAside = false;
};

namespace {
// Rectangles a frame is drawn in by parts: a draw that meets several is
// made once in each.
constexpr size_t kDamageRects = 12;
}  // namespace

// The records of frames drawn by parts, and what the next pass of the
// frame being drawn does.
struct TRenderer::TFrameParts {
  TFrameParts() {
    for (TFrameRecord& record : records) record.SetStamps(&stamps);
  }
  TStampedVertices stamps;  // the stamped lists the records share
  TFrameRecord records[3];
  int shown = 0;  // the frame on the display (and in the kept frame)
  int probe = 1;  // this frame's recording pass
  int drawn = 2;  // this frame's filling pass
  bool shownKnown = false;  // records[shown] describes the display
  bool kept = false;        // the platform keeps the frame shown
  bool byParts = false;     // the frame being drawn
  bool again = false;       // it needs another pass
  bool frameKept = false;   // it left the display as it was
  bool firstPass = true;    // the pass being drawn is the frame's first
  bool checking = false;    // a test run's check draws the frame again whole
  TGLRenderer::EFramePass pass = TGLRenderer::kPassWhole;
  std::vector<TRect> rects;
};

TRenderer::TRenderer() : mState(new TRendererState()), mParts(new TFrameParts) {
  mPlatform.reset(new TGLRenderer(this));
  mCacheTarget.reset(new TCacheTarget(mPlatform.get()));
  mState->drawCache.reset(new TDrawCache(mCacheTarget.get()));
  mState->default2dEffect = T2dEffect::Create();
}

TRenderer::~TRenderer() {
  TTextureTracker::GetInstance()->Reset();
  mPlatform.reset();
  mState.reset();
}

TRenderer* TRenderer::GetInstance() {
  if (!sInstance) sInstance = new TRenderer();
  return sInstance;
}

void TRenderer::DestroyInstance() {
  delete sInstance;
  sInstance = nullptr;
}

TMutex* TRenderer::GetRenderMutex() { return sInstance ? &sInstance->mState->renderMutex : nullptr; }

bool TRenderer::BeginDraw(bool byParts) {
  TRendererState& s = *mState;
  // The passes of one frame drawn by parts share its figures.
  const bool firstPass = !mParts->again || !byParts;
  if (firstPass) TTextureTracker::GetInstance()->BeginFrame();
  s.renderMutex.Lock(-1);
  BeginPass(byParts);
  s.inFrame = mPlatform->BeginFrame();
  if (!s.inFrame) {
    mParts->again = false;
    s.renderMutex.Unlock();
  }
  if (s.inFrame && firstPass) ++s.frameNumber;
  return s.inFrame;
}

void TRenderer::EndDraw(bool present) {
  TRendererState& s = *mState;
  s.drawCache->Flush();
  const bool records = mParts->byParts && mParts->pass == TGLRenderer::kPassRecord;
  if (mParts->firstPass) UpdateStatistics();
  if (s.screenFade > 0.0f) DrawScreenFade();
  if (s.overlay) DrawOverlay();
  mPlatform->Flush(present && !records);
  s.inFrame = false;
  EndPass();
  s.renderMutex.Unlock();
  mPlatform->EndFrame(present && !records);
}

bool TRenderer::DrawsAgain() const { return mParts->again; }

bool TRenderer::TakeFrameKept() {
  const bool kept = mParts->frameKept;
  mParts->frameKept = false;
  return kept;
}

void TRenderer::ForgetShownFrame() {
  mParts->kept = false;
  mParts->shownKnown = false;
}

void TRenderer::BeginPass(bool byParts) {
  TFrameParts& p = *mParts;
  p.firstPass = !p.again || !byParts;
  if (p.firstPass) {
    p.again = false;
    p.frameKept = false;
    p.rects.clear();
    p.stamps.Prune();
    // A captured frame, a frame whose pixels a test run skips and a display
    // that cannot keep a frame are drawn whole.
    p.byParts = byParts && !host::GetTestHooks().wholeFrames && !mState->captureTexture &&
                mPlatform->WillFillFrame() && mPlatform->BeginKeptFrames();
    if (!p.byParts) {
      ForgetShownFrame();
      p.pass = TGLRenderer::kPassWhole;
      mPlatform->SetFramePass(p.pass, nullptr, p.rects);
      return;
    }
    p.pass = p.kept && p.shownKnown ? TGLRenderer::kPassRecord : TGLRenderer::kPassWhole;
    // The recording pass mostly repeats the frame on the display: what it
    // repeats is not copied.
    p.records[p.probe].SetBase(&p.records[p.shown]);
    p.records[p.drawn].SetBase(nullptr);
    mPlatform->SetFramePass(p.pass, &p.records[p.pass == TGLRenderer::kPassRecord ? p.probe : p.drawn], p.rects);
    return;
  }
  if (p.checking) {
    mPlatform->SetFramePass(TGLRenderer::kPassWhole, nullptr, std::vector<TRect>());
    return;
  }
  if (p.pass == TGLRenderer::kPassParts && !mPlatform->RestoreKeptFrame()) {
    p.pass = TGLRenderer::kPassWhole;
    p.rects.clear();
  }
  mPlatform->SetFramePass(p.pass, &p.records[p.drawn], p.rects, &p.records[p.probe]);
}

void TRenderer::EndPass() {
  TFrameParts& p = *mParts;
  if (p.checking) {
    // A test run's check: the frame drawn again whole, to compare.
    host::TakeCheckFrame(host::GetHost(), 0, true);
    p.checking = p.again = false;
    return;
  }
  const bool firstPass = p.firstPass;
  DecideNextPass();
  if (p.again) return;
  // How the frame was drawn: 0 left as it was, 1 by parts, 2 whole after a
  // pass that recorded, 3 whole.
  const int how = !p.byParts ? 3
                  : p.frameKept || p.pass == TGLRenderer::kPassRecord ? 0
                  : p.pass == TGLRenderer::kPassParts ? 1
                  : firstPass ? 3 : 2;
  host::CountFrameDrawn(how);
  if (host::DamageWanted()) {
    const std::vector<TRect> none;
    host::ReportDamage(how == 0 ? &none : how == 1 ? &p.rects : nullptr);
  }
  if (!p.byParts || !host::FrameCheckWanted()) return;
  if (p.frameKept) {
    if (!mPlatform->RestoreKeptFrame()) return;
    p.frameKept = false;
  }
  host::TakeCheckFrame(host::GetHost(), how, false);
  p.checking = p.again = true;
}

// Whether the filling pass drew what its recording pass saw wherever it
// kept the frame before. A draw that reads the clock (an animation's frame,
// a particle's age) may differ between the passes on a running clock; that
// is harmless when both versions lie in the parts the filling pass drew.
bool TRenderer::DrawnAsRecorded(const TFrameParts& p) {
  const TFrameRecord& recorded = p.records[p.probe];
  const TFrameRecord& drawn = p.records[p.drawn];
  if (drawn.SameAs(recorded)) return true;
  std::vector<TRect> moved;
  return FindFrameDamage(recorded, drawn, &moved, kDamageRects * 4) && DamageCovers(p.rects, moved);
}

void TRenderer::DecideNextPass() {
  TFrameParts& p = *mParts;
  p.again = false;
  if (!p.byParts) return;
  const TFrameRecord& shown = p.records[p.shown];
  const long screen = static_cast<long>(shown.GetWidth()) * shown.GetHeight();
  switch (p.pass) {
    case TGLRenderer::kPassRecord: {
      const bool placed = FindFrameDamage(shown, p.records[p.probe], &p.rects, kDamageRects);
      if (placed && p.rects.empty()) {
        // Nothing changed: the display keeps its frame, unless someone
        // waits to read this one from it.
        if (!host::FrameAwaited()) {
          p.frameKept = true;
        } else if (!mPlatform->RestoreKeptFrame()) {
          p.pass = TGLRenderer::kPassWhole;
          p.again = true;
        }
        return;
      }
      // Drawn whole once most of the screen changed; where the display
      // keeps its frame, parts cost nothing more than their pixels.
      const long most = mPlatform->DisplayKeepsFrames() ? screen * 3 / 4 : screen / 2;
      if (placed && DamageArea(p.rects) < most) {
        p.pass = TGLRenderer::kPassParts;
      } else {
        p.pass = TGLRenderer::kPassWhole;
        p.rects.clear();
      }
      p.again = true;
      return;
    }
    case TGLRenderer::kPassParts:
      if (mPlatform->LostCover() || !DrawnAsRecorded(p)) {
        // The second pass drew otherwise than the first outside the parts
        // it filled, or up to a draw it trusted to hide the ones before it:
        // the pixels kept there cannot be trusted.
        p.pass = TGLRenderer::kPassWhole;
        p.rects.clear();
        p.again = true;
        return;
      }
      p.kept = mPlatform->KeepFrame(&p.rects);
      std::swap(p.shown, p.drawn);
      // The probe's base is about to be drawn over.
      p.records[p.probe].Clear(0, 0);
      return;
    case TGLRenderer::kPassWhole: {
      // Kept only once frames settle: a frame that changes much every time
      // is drawn whole anyway, and copying it would cost.
      std::vector<TRect> rects;
      const bool settles = p.shownKnown && FindFrameDamage(shown, p.records[p.drawn], &rects, kDamageRects) &&
                           DamageArea(rects) * 2 < screen;
      p.kept = settles && mPlatform->KeepFrame(nullptr);
      std::swap(p.shown, p.drawn);
      p.records[p.probe].Clear(0, 0);
      p.shownKnown = true;
      return;
    }
  }
}

void TRenderer::Clear(float /*depth*/) {
  mState->drawCache->Flush();
  mPlatform->Clear();
}

bool TRenderer::BeginRenderTarget(const boost::shared_ptr<TTexture>& target) {
  TRendererState& s = *mState;
  s.drawCache->Flush();
  if (s.inFrame || s.inRenderTarget) return false;
  s.renderMutex.Lock(-1);
  s.inRenderTarget = true;
  const bool ok = mPlatform->BeginRenderTarget(target);
  s.inRenderTarget = s.inFrame = ok;
  if (!ok) s.renderMutex.Unlock();
  Clear(1.0f);
  return s.inRenderTarget;
}

void TRenderer::EndRenderTarget() {
  TRendererState& s = *mState;
  s.drawCache->Flush();
  mPlatform->EndRenderTarget();
  s.inRenderTarget = false;
  s.inFrame = false;
  s.renderMutex.Unlock();
}

bool TRenderer::ToggleDebugOverlay() {
  const bool previous = mState->overlay;
  mState->overlay = !previous;
  return previous;
}

bool TRenderer::Begin2d() {
  TRendererState& s = *mState;
  if (s.is2d) {
    Trace("Begin2d called when already in Begin2d state");
    return false;
  }
  if (!s.inFrame && !s.inRenderTarget) {
    Trace("ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!");
    return false;
  }
  SetEffect(s.default2dEffect);
  T2dEffect& e = *s.default2dEffect;
  e.SetColorWrite(true);
  e.SetAlphaWrite(true);
  e.SetTextureMode(TBasicEffect::kMapClamp, TBasicEffect::kMapClamp);
  e.SetBlendMode(TEffect::kBlendNormal);
  e.SetFilteringMode(TBasicEffect::kFilterLinear);
  e.SetDepthTest(false);
  e.SetDepthWrite(false);
  e.SetCullMode(1);
  const TMat4 identity;
  if (!s.viewIdentity) {
    SetViewMatrix(identity);
    s.viewIdentity = true;
  }
  if (!s.worldIdentity) {
    SetWorldMatrix(identity);
    s.worldIdentity = true;
  }
  if (!s.fixedState) s.fixedState = mPlatform->Begin2d();
  s.is2d = s.fixedState;
  if (!s.projectionSet) {
    SetOrthoProjection(0.0f, 1.0f);
    s.projectionSet = true;
  }
  return s.is2d;
}

void TRenderer::End2d() {
  TRendererState& s = *mState;
  if (!s.is2d) {
    Trace("End2d called when not in Begin2d state");
    return;
  }
  if (!s.inFrame && !s.inRenderTarget) Trace("ERROR: Calling End2d after EndDraw or EndRenderTarget!");
  mPlatform->End2d();
  const TMat4 identity;
  if (!s.viewIdentity) SetViewMatrix(identity);
  if (!s.worldIdentity) SetWorldMatrix(identity);
  s.is2d = false;
}

bool TRenderer::Begin3d(float depth) {
  TRendererState& s = *mState;
  if (!s.is2d) {
    Trace("Begin3d called outside of the Begin2d state");
    return false;
  }
  s.drawCache->Flush();
  s.is2d = false;
  s.is3d = true;
  s.currentEffect.reset();
  s.appliedEffect = nullptr;
  s.projection2d = GetProjectionMatrix();
  s.projectionSet2d = s.projectionSet;
  SetOrthoProjection(-depth, depth);
  mPlatform->Begin3d();
  return true;
}

void TRenderer::End3d() {
  TRendererState& s = *mState;
  if (!s.is3d) {
    Trace("End3d called when not in Begin3d state");
    return;
  }
  s.drawCache->Flush();
  mPlatform->End3d();
  s.is3d = false;
  const TMat4 identity;
  SetWorldMatrix(identity);
  s.worldIdentity = true;
  SetProjectionMatrix(s.projection2d);
  s.projectionSet = s.projectionSet2d;
  // The 2D effect is applied afresh at the next draw.
  SetEffect(s.default2dEffect);
  s.appliedEffect = nullptr;
  mPlatform->Begin2d();
  s.is2d = true;
}

void TRenderer::FlushDraws() { mState->drawCache->Flush(); }

void TRenderer::SetEffect(const boost::shared_ptr<TEffect>& effect) {
  TRendererState& s = *mState;
  if (s.is2d) return;
  if (effect != s.currentEffect) {
    s.drawCache->Flush();
    s.appliedEffect = nullptr;
  }
  s.currentEffect = effect;
}

const boost::shared_ptr<TTexture>& TRenderer::BindTexture(const boost::shared_ptr<TTexture>& wanted, bool wraps) {
  TRendererState& s = *mState;
  if (wanted) {
    wanted->EnsureLoaded();
    // A picture on a shared page would wrap into its neighbours there.
    if (s.is3d || wraps) wanted->LeavePage();
  }
  const boost::shared_ptr<TTexture>& texture = wanted && wanted->IsSlow() ? NoTexture() : wanted;
  // An animated texture binds its current frame, a proxy on the sheet's page.
  const TAnimatedTexturePtr animated =
      texture != s.requestedTexture ? TAnimatedTexture::FromTexture(texture) : TAnimatedTexturePtr();
  if (animated) {
    TTexturePtr frame = animated->GetCurrentFrameTexture();
    if (frame && !frame->IsKindOf(&TProxyTexture::ClassId)) frame.reset();
    Request(frame);
    return s.requestedTexture;
  }
  Request(texture);
  return texture;
}

void TRenderer::Request(const boost::shared_ptr<TTexture>& texture) {
  TRendererState& s = *mState;
  const uint32_t moves = TPicturePages::GetMoveCount();
  if (texture == s.requestedTexture && moves == s.pageMoves) return;
  // Parts of one page share the batch: their coordinates are mapped into
  // the page as the vertices enter the cache.
  const TTexturePtr& page = BoundStorage(texture);
  if (page == texture || page != s.boundPage) {
    s.drawCache->UseTexture(page);
    s.boundPage = page;
  }
  s.requestedTexture = texture;
  s.pageMoves = moves;
}

void TRenderer::DrawPasses(int primitive, const TVertexSet& vertices, const uint16_t* indices, int indexCount,
                           bool indexed) {
  TRendererState& s = *mState;
  const auto addToBatch = [&] {
    if (indexed)
      s.drawCache->AddIndexedVertices(primitive, vertices, indices, indexCount);
    else
      s.drawCache->AddVertices(primitive, vertices);
  };
  TEffect* first = s.currentEffect.get();
  if (first && first->CheckChanged()) {
    s.drawCache->Flush();
    s.appliedEffect = nullptr;
  }
  // The common sprite: one pass whose state the platform still holds.
  if (first && first == s.appliedEffect && mPlatform->GetStateEpoch() == s.appliedEpoch) {
    mPlatform->SetTexture(BindTexture(first->GetTexture(), first->WrapsTexture()));
    addToBatch();
    return;
  }
  s.appliedEffect = nullptr;
  for (TEffect* pass = first; pass; pass = pass->GetNextEffect().get()) {
    mPlatform->SetTexture(BindTexture(pass->GetTexture(), pass->WrapsTexture()));
    if (pass->Apply(*mPlatform, s)) {
      if (pass == first && !pass->GetNextEffect() && pass->AppliesOnlyRenderState()) {
        s.appliedEffect = pass;
        s.appliedEpoch = mPlatform->GetStateEpoch();
      }
      addToBatch();
    } else {
      pass->DrawVertices(s, primitive, &vertices, indexed ? indices : nullptr, indexed ? indexCount : 0);
    }
    if (pass->GetNextEffect()) s.drawCache->Flush();
  }
}

void TRenderer::DrawVertices(int primitive, const TVertexSet& vertices) {
  if (!mState->is2d && !mState->is3d) {
    Trace("DrawVertices called when not in Begin2d or Begin3d state");
    return;
  }
  DrawPasses(primitive, vertices, nullptr, 0, false);
}

void TRenderer::DrawIndexedVertices(int primitive, const TVertexSet& vertices, const uint16_t* indices,
                                    int indexCount) {
  if (!mState->is2d && !mState->is3d) {
    Trace("DrawIndexedVertices called when not in Begin2d or Begin3d state");
    return;
  }
  DrawPasses(primitive, vertices, indices, indexCount, true);
}

void TRenderer::FillRect(const TRect& rect, const TColor& color, const boost::shared_ptr<TTexture>& target) {
  TRendererState& s = *mState;
  s.drawCache->Flush();
  if (!target) {
    const TRect viewport = GetViewport();
    TRect r(rect.left + viewport.left, rect.top + viewport.top, rect.right + viewport.left,
            rect.bottom + viewport.top);
    r = r.Intersect(viewport);
    if (r.left > s.width || r.top > s.height) return;
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    if (r.right < 0 || r.bottom < 0) return;
    r.right = std::min(r.right, s.width);
    r.bottom = std::min(r.bottom, s.height);
    mPlatform->FillRect(r.left, r.top, r.right, r.bottom, color, boost::shared_ptr<TTexture>());
    s.projectionSet = false;
  } else if (target->IsRenderTarget()) {
    const TRect whole(0, 0, static_cast<int>(target->GetWidth()), static_cast<int>(target->GetHeight()));
    PushViewport(whole);
    PushClipRect(whole);
    if (BeginRenderTarget(target)) {
      FillRect(rect, color, boost::shared_ptr<TTexture>());
      EndRenderTarget();
    } else {
      Trace("Attempt to draw to a render target texture with FillRect, and BeginRenderTarget() failed");
    }
    PopClipRect();
    PopViewport();
  } else {
    TRect r = rect;
    const int w = static_cast<int>(target->GetWidth()), h = static_cast<int>(target->GetHeight());
    if (w < r.left || h < r.top) return;
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    if (r.right < 0 || r.bottom < 0) return;
    r.right = std::min(r.right, w);
    r.bottom = std::min(r.bottom, h);
    mPlatform->FillRect(r.left, r.top, r.right, r.bottom, color, target);
    s.projectionSet = false;
  }
}

void TRenderer::PushClipRect(const TRect& rect) {
  mState->drawCache->Flush();
  mState->clipStack.push_back(rect);
  mPlatform->SetClipRect(rect);
}

void TRenderer::PopClipRect() {
  std::vector<TRect>& stack = mState->clipStack;
  if (stack.size() < 2) return;
  mState->drawCache->Flush();
  stack.pop_back();
  mPlatform->SetClipRect(stack.back());
}

TRect TRenderer::GetClipRect() const {
  return mState->clipStack.empty() ? TRect(0, 0, 0, 0) : mState->clipStack.back();
}

void TRenderer::PushViewport(const TRect& rect) {
  mState->viewportStack.push_back(mPlatform->GetViewport());
  SetViewport(rect);
}

void TRenderer::SetViewport(const TRect& rect) {
  std::vector<TRect>& stack = mState->viewportStack;
  bool changed = false;
  if (stack.empty()) {
    stack.push_back(rect);
    changed = true;
  } else {
    TRect& top = stack.back();
    if (top.left != rect.left || top.top != rect.top || top.right != rect.right || top.bottom != rect.bottom) {
      top = rect;
      changed = true;
    }
  }
  if (changed) {
    mState->drawCache->Flush();
    mState->projectionSet = false;
  }
  mPlatform->SetViewport(rect.left, rect.top, rect.right, rect.bottom);
}

void TRenderer::PopViewport() {
  std::vector<TRect>& stack = mState->viewportStack;
  if (stack.size() < 2) return;
  const TRect below = stack[stack.size() - 2];
  SetViewport(below);
  stack.pop_back();
}

TRect TRenderer::GetViewport() const { return mPlatform->GetViewport(); }

void TRenderer::SetWorldMatrix(const TMat4& m) {
  mState->drawCache->Flush();
  mState->worldIdentity = false;
  mPlatform->SetWorldMatrix(m);
}

void TRenderer::SetViewMatrix(const TMat4& m) {
  mState->drawCache->Flush();
  mState->viewIdentity = false;
  mPlatform->SetViewMatrix(m);
}

void TRenderer::SetProjectionMatrix(const TMat4& m) {
  mState->drawCache->Flush();
  mState->projectionSet = false;
  mPlatform->SetProjectionMatrix(m);
}

void TRenderer::SetOrthoProjection(float nearPlane, float farPlane) {
  mState->drawCache->Flush();
  mState->projectionSet = false;
  mPlatform->SetOrtho2D(nearPlane, farPlane);
}

TMat4 TRenderer::GetWorldMatrix() const { return mPlatform->GetWorldMatrix(); }
TMat4 TRenderer::GetViewMatrix() const { return mPlatform->GetViewMatrix(); }
TMat4 TRenderer::GetProjectionMatrix() const { return mPlatform->GetProjectionMatrix(); }

void TRenderer::SetOption(const str& key, const str& value) {
  TRendererState& s = *mState;
  if (key == "initcache") {
    s.drawCache->InitBuffers();
    return;
  }
  if (key == "fps") s.statistics = value.ToInt() != 0;
  if (key == "width") s.width = value.ToInt();
  if (key == "height") s.height = value.ToInt();
  mPlatform->SetOption(key, value);
}

str TRenderer::GetOption(const str& key) const { return mPlatform->GetOption(key); }

void TRenderer::SetCaptureTexture(const boost::shared_ptr<TTexture>& texture) {
  TRendererState& s = *mState;
  if (!texture) {
    s.captureTexture.reset();
    return;
  }
  TWindowManager* windows = TWindowManager::GetInstance();
  const TScreen* screen = windows ? windows->GetScreen() : nullptr;
  if (!screen || static_cast<int>(texture->GetWidth()) != screen->GetWidth() ||
      static_cast<int>(texture->GetHeight()) != screen->GetHeight())
    return;
  if (!TSurfaceTexture::FromTexture(texture)) return;
  s.captureTexture = texture;
}

T3dDrawGuard::T3dDrawGuard(float depth) : mActive(TRenderer::GetInstance()->Begin3d(depth)) {}

T3dDrawGuard::~T3dDrawGuard() {
  if (mActive) TRenderer::GetInstance()->End3d();
  mActive = false;
}

T2dDrawGuard::T2dDrawGuard() : mActive(TRenderer::GetInstance()->Begin2d()) {}

T2dDrawGuard::~T2dDrawGuard() {
  if (mActive) TRenderer::GetInstance()->End2d();
  mActive = false;
}

}  // namespace LS50
