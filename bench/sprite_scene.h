// The sprite-throughput scene shared with the peer programs of the yardstick:
// 1024x768, N sprites from a fixed LCG, moving and bouncing off the edges;
// variants "single" (one 64x64 texture), "multi" (16 textures, i % 16) and
// "small" (one texture drawn at 8x8). The peers print the same INFO and
// RESULT lines, so one run compares them all.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace sprite_scene {

enum { W = 1024, H = 768, S = 64, NTEX = 16 };

struct Sprite {
  double x, y, vx, vy;
  int tex;
};

struct Args {
  const char* mode = "batch";
  const char* variant = "single";
  int n = 1000, frames = 300, warmup = 30, ntex = 1, size = S;
};

// usage: prog MODE single|multi|small N FRAMES WARMUP
inline Args ParseArgs(int argc, char** argv) {
  Args a;
  if (argc > 1) a.mode = argv[1];
  if (argc > 2) a.variant = argv[2];
  if (argc > 3) a.n = std::atoi(argv[3]);
  if (argc > 4) a.frames = std::atoi(argv[4]);
  if (argc > 5) a.warmup = std::atoi(argv[5]);
  a.ntex = std::strcmp(a.variant, "multi") == 0 ? NTEX : 1;
  a.size = std::strcmp(a.variant, "small") == 0 ? 8 : S;
  return a;
}

class Lcg {
 public:
  double Next() {  // uniform in [0, 1)
    state_ = state_ * 1664525u + 1013904223u;
    return state_ / 4294967296.0;
  }

 private:
  uint32_t state_ = 12345u;
};

inline std::vector<Sprite> MakeSprites(int n, int ntex) {
  std::vector<Sprite> s(static_cast<size_t>(n));
  Lcg lcg;
  for (int i = 0; i < n; ++i) {
    s[i].x = lcg.Next() * (W - S);
    s[i].y = lcg.Next() * (H - S);
    s[i].vx = (lcg.Next() - 0.5) * 4.0;
    s[i].vy = (lcg.Next() - 0.5) * 4.0;
    s[i].tex = i % ntex;
  }
  return s;
}

inline void MoveSprites(std::vector<Sprite>& s) {
  for (Sprite& p : s) {
    p.x += p.vx;
    p.y += p.vy;
    if (p.x < 0 || p.x > W - S) p.vx = -p.vx;
    if (p.y < 0 || p.y > H - S) p.vy = -p.vy;
  }
}

// 64x64 soft circle; the colour depends on the texture index. Packed as the
// engine's pixels: A<<24 | R<<16 | G<<8 | B.
inline void MakeTexturePixels(int t, uint32_t* px) {
  for (int j = 0; j < S; ++j)
    for (int i = 0; i < S; ++i) {
      const double dx = i + 0.5 - S / 2.0, dy = j + 0.5 - S / 2.0;
      double a = 1.0 - std::sqrt(dx * dx + dy * dy) / (S / 2.0);
      if (a < 0) a = 0;
      const uint32_t r = static_cast<uint32_t>((t * 53 + 100) & 255), g = static_cast<uint32_t>((t * 97 + 50) & 255),
                     b = static_cast<uint32_t>((t * 31 + 200) & 255), al = static_cast<uint32_t>(a * 255.0 + 0.5);
      px[j * S + i] = al << 24 | r << 16 | g << 8 | b;
    }
}

inline double ClockSeconds(clockid_t id) {
  timespec ts;
  clock_gettime(id, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}
inline double NowSeconds() { return ClockSeconds(CLOCK_MONOTONIC); }
inline double CpuSeconds() { return ClockSeconds(CLOCK_THREAD_CPUTIME_ID); }

// Proof of drawing from the last frame (rows of packed pixels): share of
// pixels that are not black and the mean of R+G+B.
inline void PrintCheck(const char* peer, const char* renderer, const std::vector<uint32_t>& px, long drawCalls) {
  long covered = 0;
  double sum = 0;
  for (uint32_t p : px) {
    const int v = static_cast<int>((p >> 16 & 255) + (p >> 8 & 255) + (p & 255));
    covered += v != 0;
    sum += v;
  }
  std::printf("INFO %s renderer=\"%s\" coverage=%.4f mean_rgb_sum=%.2f drawcalls=%ld\n", peer, renderer,
              static_cast<double>(covered) / (static_cast<double>(W) * H), sum / (static_cast<double>(W) * H),
              drawCalls);
}

// RESULT peer variant N frames seconds ms_per_frame main_thread_cpu_ms_per_frame
inline void PrintResult(const char* peer, const Args& a, double seconds, double cpuSeconds) {
  std::printf("RESULT %s %s %d %d %.3f %.3f %.3f\n", peer, a.variant, a.n, a.frames, seconds,
              1000.0 * seconds / a.frames, 1000.0 * cpuSeconds / a.frames);
  std::fflush(stdout);
}

}  // namespace sprite_scene
