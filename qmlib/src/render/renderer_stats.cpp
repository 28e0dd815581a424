// Frame statistics and the debug overlay of the draw front end.
#include "core/services/platform.h"
#include "render/draw_cache.h"
#include "render/renderer.h"
#include "render/texture_tracker.h"

namespace LS50 {

namespace {

uint32_t TimerMs() { return TPlatform::GetTimer(); }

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

// The text of the overlay comes with the text graphics; until then the
// overlay is its backing box.
void TRenderer::DrawOverlay() {
  T2dDrawGuard guard;
  FillRect(TRect(0, 0, 320, 64), TColor(0.0f, 0.0f, 0.0f, 0.0f), boost::shared_ptr<TTexture>());
}

}  // namespace LS50
