// Frame statistics and the debug overlay of the draw front end.
#include <chrono>

#include "render/draw_cache.h"
#include "render/renderer.h"

namespace LS50 {

namespace {

// Milliseconds of the platform clock since its first reading.
uint32_t TimerMs() {
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

uint32_t gLastReport = 0;

// Texture bytes uploaded this frame; the texture-memory tracker reports it.
uint32_t FrameThrash() { return 0; }

// Engine settings read here; stand-ins until the settings map is reachable.
int VirtualVramSetting() { return 0; }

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
