// Frame statistics, the debug overlay and the screen fade of the draw
// front end.
#include <algorithm>

#include "core/base/str_format.h"
#include "core/base/time_source.h"
#include "core/services/platform.h"
#include "model3d/effect.h"
#include "render/draw_cache.h"
#include "render/renderer.h"
#include "render/texture_tracker.h"
#include "render/vertex_set.h"
#include "ui/text_graphic.h"

namespace LS50 {

namespace {

// The engine's clock: the platform timer, unless a test or the virtual
// clock of a test run put another source in its place.
uint32_t TimerMs() { return GetEngineTimer(); }

uint32_t gLastReport = 0;

// Texture bytes uploaded this frame; the texture-memory tracker reports it.
uint32_t FrameThrash() { return static_cast<uint32_t>(TTextureTracker::GetInstance()->GetThrash()); }

int VirtualVramSetting() { return TPlatform::GetSetting("virtualvram", "").ToInt(); }

}  // namespace

void TRenderer::UpdateStatistics() {
  TRendererState& s = *mState;
  const int n = TRendererState::kRing;
  const uint32_t now = TimerMs();
  s.frameTime = static_cast<int>(now - s.timestamps[(s.ringIndex + n - 1) % n]);
  s.timestamps[s.ringIndex] = now;
  s.thrash[s.ringIndex] = FrameThrash();
  s.ringIndex = (s.ringIndex + 1) % n;
  if (s.ringIndex != 0) return;
  const uint32_t span = now - s.timestamps[0];
  // A clock that stood still for 60 frames (a test's) would give an infinite rate.
  s.framesPerSecond = span ? 60000.0f / static_cast<float>(span) : 0.0f;
  if (now - gLastReport <= 1000u) return;
  uint64_t sum = 0;
  uint32_t largest = 0;
  for (uint32_t t : s.thrash) {
    sum += t;
    largest = std::max(largest, t);
  }
  s.averageThrash = static_cast<float>(sum) / n;
  s.maximumThrash = largest;
  const int budget = VirtualVramSetting();
  if (s.statistics)
    Trace(str::Printf("fps: %5.2f | avg thrash: %9.1fkB  max thrash: %dkB @ virtual VRAM capacity %dMb",
                      s.framesPerSecond, s.averageThrash / 1024.0f, static_cast<int>(s.maximumThrash / 1024),
                      budget / 1048576));
  gLastReport = now;
}

void TRenderer::DrawScreenFade() {
  TRendererState& s = *mState;
  T2dDrawGuard guard;
  if (!guard.IsActive()) return;
  const unsigned alpha = static_cast<unsigned>(std::min(1.0f, s.screenFade) * 255.0f + 0.5f);
  const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  TLitVert v[4];
  const float xs[4] = {0, w, w, 0}, ys[4] = {0, 0, h, h};
  for (int i = 0; i < 4; ++i) {
    v[i].position = TVec3(xs[i], ys[i], 0.1f);
    v[i].color = TColor32(0, 0, 0, alpha);
  }
  if (GetDefault2dEffect()) GetDefault2dEffect()->SetTexture(boost::shared_ptr<TTexture>());
  DrawVertices(6, TVertexSet(v, 4));
  s.drawCache->Flush();
}

str TRenderer::FormatOverlayText() const {
  const TRendererState& s = *mState;
  return qmStrFormat::Format(
      "Larkspin Version %d.%d.%d.%d %s<br>%4.1f FPS<tab pos='75'>%dms<tab pos='140'>Sprites: %d<br>Mem: "
      "%dkB<tab pos='140'>AvgTexThrash: %dkB<br>MaxMem: %dkB<tab pos='140'>MaxTexThrash: %dkB<br>",
      5, 0, 11, 0, TPlatform::GetSettingBool("cheatmode") ? "CHEAT" : "", s.framesPerSecond, s.frameTime,
      TPlatform::GetSetting("current_sprite_count", "").ToInt(), static_cast<int>(GetMemoryInUse() / 1024),
      static_cast<int>(s.averageThrash / 1024), static_cast<int>(GetPeakMemoryInUse() / 1024),
      static_cast<int>(s.maximumThrash / 1024));
}

// Red text in the default font over a black box in the top-left corner.
void TRenderer::DrawOverlay() {
  TRendererState& s = *mState;
  if (!s.overlayText) {
    s.overlayText.reset(TTextGraphic::Create(str(), 512, 512, 0, str(), 16, TColor(1.0f, 0.0f, 0.0f, 1.0f)));
  }
  // The box first: its fill replaces the projection, which the 2D state
  // entered after it sets again for the text.
  FillRect(TRect(0, 0, 320, 64), TColor(0.0f, 0.0f, 0.0f, 0.0f), boost::shared_ptr<TTexture>());
  T2dDrawGuard guard;
  s.overlayText->SetText(FormatOverlayText());
  s.overlayText->Draw(TVec2(0, 0), 512.0f, 1.0f, 1.0f, boost::shared_ptr<TTexture>());
  // The frame's batch was sent before the overlay: send the overlay's too,
  // or it would open the next frame in this one's state.
  s.drawCache->Flush();
}

}  // namespace LS50
