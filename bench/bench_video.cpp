// One picture of the demo movie (320x240, 4:2:0): a decoding step, its
// conversion to 32-bit pixels, and both with the upload into an OpenGL
// texture as a video window does on every tick.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "audio/video_decoder.h"
#include "platform/host/host.h"
#include "render/renderer.h"
#include "render/texture.h"

namespace {

using namespace LS50;

// The next picture, starting the movie again at its end.
const TVideoPicture& Next(TVideoDecoder& decoder, benchmark::State& state) {
  // A step can yield no picture, shown by a null y, or report the end of the movie. The loop goes
  // on until neither holds, so callers can use the planes without checking.
  const TVideoPicture* p = &decoder.NextFrame();
  while (p->ended || !p->y) {
    if (p->ended) {
      // Reopening is kept off the clock, so the figure holds decoding steps only.
      state.PauseTiming();
      decoder.Open(QM_DEMO_MOVIE);
      state.ResumeTiming();
    }
    p = &decoder.NextFrame();
  }
  return *p;
}

bool OpenDemo(TVideoDecoder& decoder, benchmark::State& state) {
  // Only a positive result counts as opened. After false the caller must return without entering
  // its timing loop, as the benchmark is already marked as failed.
  if (decoder.Open(QM_DEMO_MOVIE) > 0) return true;
  state.SkipWithError("no demo movie");
  return false;
}

void BM_VideoDecodeStep(benchmark::State& state) {
  TVideoDecoder decoder;
  if (!OpenDemo(decoder, state)) return;
  // The time is per picture delivered, which may take more than one decoder step.
  for (auto _ : state) benchmark::DoNotOptimize(Next(decoder, state).y);
}
BENCHMARK(BM_VideoDecodeStep)->Unit(benchmark::kMicrosecond);

void BM_VideoConvertPicture(benchmark::State& state) {
  TVideoDecoder decoder;
  if (!OpenDemo(decoder, state)) return;
  // One picture is decoded ahead of the loop and converted again on each pass; the decoder is not
  // stepped meanwhile.
  const TVideoPicture picture = Next(decoder, state);
  const TVideoFormat& f = decoder.GetFormat();
  // Rows lie end to end, so the pitch passed below is the frame width in pixels; 320x240 gives
  // 76,800 of them.
  std::vector<uint32_t> pixels(size_t(f.frameWidth) * f.frameHeight);
  for (auto _ : state) {
    ConvertPicture(picture, f, pixels.data(), f.frameWidth);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(pixels.size()));
}
BENCHMARK(BM_VideoConvertPicture)->Unit(benchmark::kMicrosecond);

void BM_VideoDecodeConvertUpload(benchmark::State& state) {
  // The final 0 keeps a driver already set in the environment. This has to come before the host is
  // created.
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::unique_ptr<host::THost> window = host::CreateSdlHost();
  if (!window || !window->CreateView(64, 64, 0) || !window->MakeViewCurrent()) {
    state.SkipWithError("no OpenGL view");
    return;
  }
  TRenderer::GetInstance();
  {
    // The inner block drops the decoder and the local texture reference before the renderer is
    // destroyed.
    TVideoDecoder decoder;
    if (!OpenDemo(decoder, state)) return;
    const TVideoFormat& f = decoder.GetFormat();
    TTexturePtr texture = TTexture::Create(f.frameWidth, f.frameHeight, false, 2);
    for (auto _ : state) {
      const TVideoPicture& picture = Next(decoder, state);
      uint32_t* pixels = nullptr;
      int pitch = 0;
      if (texture->Lock(&pixels, &pitch, TTexture::kLockWrite)) {
        ConvertPicture(picture, f, pixels, pitch);
        texture->Unlock();
      }
    }
  }
  // The renderer goes first, while its OpenGL context is still current.
  TRenderer::DestroyInstance();
  window->ClearCurrent();
}
BENCHMARK(BM_VideoDecodeConvertUpload)->Unit(benchmark::kMicrosecond);

}  // namespace
