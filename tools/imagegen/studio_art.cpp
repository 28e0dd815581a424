// The studio's splash picture: a night sky over hills, a crescent moon and
// a lit lantern on a post: the emblem of the demo's studio.
#include "studio_art.h"

#include "painter.h"

namespace imagegen {

void DrawStudioArt(Image& img) {
  const float w = float(img.width), h = float(img.height);
  Painter p(img);
  p.Rect(0, 0, w, h, VGrad(Hex("0c1030"), Hex("2a1840")));
  // Stars in a fixed scatter (a small linear congruential sequence).
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return float((seed >> 8) & 0xFFFF) / 65535.0f;
  };
  for (int i = 0; i < 70; ++i) {
    const float x = next() * w, y = next() * h * 0.6f;
    p.Ellipse(x, y, 1.6f, 1.6f, Flat(Hex("fff4d0")));
  }
  // The crescent: a full moon with the sky's colour biting into it.
  p.Ellipse(w * 0.68f, h * 0.30f, h * 0.13f, h * 0.13f, Ball(Hex("f4ecc8")));
  p.Ellipse(w * 0.71f, h * 0.27f, h * 0.12f, h * 0.12f, Flat(Hex("141538")));
  // Hills.
  p.Polygon({{0, h * 0.78f}, {w * 0.22f, h * 0.66f}, {w * 0.45f, h * 0.74f}, {w * 0.7f, h * 0.63f}, {w, h * 0.72f},
             {w, h}, {0, h}},
            VGrad(Hex("1c3020"), Hex("081008")));
  // The lantern on its post, with its glow.
  const float lx = w * 0.36f, ly = h * 0.52f;
  p.Ellipse(lx, ly, h * 0.10f, h * 0.10f, [](float u, float v) {
    const float d = (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f);
    const float a = d > 0.25f ? 0.0f : (1.0f - d * 4.0f) * 0.55f;
    return Rgba{255, 210, 120, uint8_t(a * 255)};
  });
  p.Rect(lx - 4, ly + 30, lx + 4, h * 0.80f, Flat(Hex("2a1a10")));
  p.OutlinedRect(lx - 22, ly - 30, lx + 22, ly + 30, VGrad(Hex("ffe9a0"), Hex("e0a040")), Hex("3a2410"), 4, 4);
  p.Polygon({{lx - 28, ly - 30}, {lx, ly - 52}, {lx + 28, ly - 30}}, Flat(Hex("3a2410")));
}

}  // namespace imagegen
