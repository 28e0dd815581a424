// The studio's splash picture: a night sky over hills, a crescent moon and
// a lit lantern on a post: the emblem of the demo's studio.
#include "studio_art.h"

#include <algorithm>
#include <cmath>

#include "painter.h"

namespace imagegen {

namespace {

// A lantern of height 2 * s centred on (x, y), lit, with its glow.
void LitLantern(Painter& p, float x, float y, float s) {
  p.Ellipse(x, y, s * 1.5f, s * 1.5f, [](float u, float v) {
    const float d = (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f);
    const float a = d > 0.25f ? 0.0f : (1.0f - d * 4.0f) * 0.6f;
    return Rgba{255, 210, 120, uint8_t(a * 255)};
  });
  p.Ring(x, y - s * 1.05f, s * 0.16f, s * 0.16f, s * 0.07f, Flat(Hex("2a1a10")));
  p.Polygon({{x - s * 0.62f, y - s * 0.62f}, {x, y - s * 0.95f}, {x + s * 0.62f, y - s * 0.62f}}, Flat(Hex("3a2410")));
  p.OutlinedRect(x - s * 0.45f, y - s * 0.62f, x + s * 0.45f, y + s * 0.7f, VGrad(Hex("fff0b0"), Hex("e0a040")),
                 Hex("3a2410"), s * 0.09f, s * 0.06f);
  p.Line({x, y - s * 0.62f}, {x, y + s * 0.7f}, s * 0.06f, Hex("3a2410"));
  p.Rect(x - s * 0.58f, y + s * 0.7f, x + s * 0.58f, y + s * 0.9f, Flat(Hex("3a2410")), s * 0.04f);
}

void DrawEmblem(Painter& p, float w, float h) {
  p.Ellipse(w / 2, h / 2, w * 0.48f, h * 0.48f, Ball(Hex("d8b060")));
  p.Ellipse(w / 2, h / 2, w * 0.41f, h * 0.41f, VGrad(Hex("1c2450"), Hex("0a0e28")));
  for (int i = 0; i < 12; ++i) {
    const float a = 6.2831853f * float(i) / 12;
    p.Ellipse(w / 2 + std::cos(a) * w * 0.445f, h / 2 + std::sin(a) * h * 0.445f, w * 0.012f, h * 0.012f,
              Flat(Hex("fff4d0")));
  }
  LitLantern(p, w / 2, h * 0.53f, h * 0.27f);
}

// Dark wood inside a gold edge, a small lantern at each end; the middle is
// left for the studio's name.
void DrawPlate(Painter& p, float w, float h) {
  p.OutlinedRect(2, 2, w - 2, h - 2, VGrad(Hex("4a3420"), Hex("24180c")), Hex("d8b060"), 3, 8);
  p.Line({h * 0.9f, h * 0.22f}, {w - h * 0.9f, h * 0.22f}, 1.5f, Hex("a08040"));
  p.Line({h * 0.9f, h * 0.78f}, {w - h * 0.9f, h * 0.78f}, 1.5f, Hex("a08040"));
  LitLantern(p, h * 0.5f, h * 0.52f, h * 0.3f);
  LitLantern(p, w - h * 0.5f, h * 0.52f, h * 0.3f);
}

}  // namespace

void DrawStudioArt(Image& img, const std::string& part) {
  const float w = float(img.width), h = float(img.height);
  Painter p(img);
  if (part == "emblem" || part == "plate") {
    std::fill(img.pixels.begin(), img.pixels.end(), Rgba{0, 0, 0, 0});
    if (part == "emblem") DrawEmblem(p, w, h);
    else DrawPlate(p, w, h);
    return;
  }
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
