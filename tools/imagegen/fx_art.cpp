// The scene effects' pictures: the dark blot the flashlight clears, the
// ghost, the lit window of the flashlight mask and a flapping bat.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "painter.h"

namespace imagegen {

namespace {

Rgba WithAlpha(Rgba c, int a) {
  c.a = uint8_t(a);
  return c;
}

// Overlapping soft ellipses of near black, densest in the middle.
void Shadow(Painter& p, float W, float H) {
  const Rgba dark = Hex("06060c");
  for (int ring = 0; ring < 24; ++ring) {
    const float f = 1.0f - ring * 0.035f;
    p.Ellipse(W / 2, H / 2, W / 2 * f, H / 2 * f, Flat(WithAlpha(dark, 18)));
  }
}

// A pale hooded figure fading to a wavy hem, with two dark eyes.
void Ghost(Painter& p, float W, float H) {
  const Rgba top = WithAlpha(Hex("e8f0ff"), 235), bottom = WithAlpha(Hex("a8b8e0"), 120);
  std::vector<Pt> body = {{W * 0.2f, H * 0.35f}, {W * 0.8f, H * 0.35f}, {W * 0.92f, H * 0.9f}};
  for (int i = 0; i <= 6; ++i) {
    const float x = W * (0.92f - 0.84f * i / 6.0f);
    body.push_back({x, H * (i % 2 ? 0.8f : 0.97f)});
  }
  body.push_back({W * 0.08f, H * 0.9f});
  p.Polygon(body, VGrad(top, bottom));
  p.Ellipse(W / 2, H * 0.3f, W * 0.32f, H * 0.22f, VGrad(WithAlpha(Hex("f4f8ff"), 245), top));
  p.Ellipse(W * 0.39f, H * 0.3f, W * 0.06f, H * 0.06f, Flat(Hex("1a2040")));
  p.Ellipse(W * 0.61f, H * 0.3f, W * 0.06f, H * 0.06f, Flat(Hex("1a2040")));
  p.Ellipse(W / 2, H * 0.42f, W * 0.07f, H * 0.04f, Flat(WithAlpha(Hex("1a2040"), 200)));
}

// Black with a round clear window, soft at its rim.
void LitWindow(Painter& p, float W, float H) {
  const float r = std::min(W, H) * 0.3f;
  for (int y = 0; y < int(H); ++y)
    for (int x = 0; x < int(W); ++x) {
      const float d = std::hypot(x + 0.5f - W / 2, y + 0.5f - H / 2);
      const float a = std::min(1.0f, std::max(0.0f, (d - r * 0.7f) / (r * 0.3f)));
      p.Rect(float(x), float(y), x + 1.0f, y + 1.0f, Flat(WithAlpha(Hex("000000"), int(235 * a))));
    }
}

// Four frames of a flapping bat, left to right: wings up, level, down, level.
void BatSheet(Painter& p, float W, float H) {
  const Rgba body = Hex("2a2430"), wing = Hex("3c3046");
  const float tips[4] = {0.05f, 0.45f, 0.85f, 0.45f};
  const float fw = W / 4;
  for (int i = 0; i < 4; ++i) {
    const float cx = fw * i + fw / 2, cy = H * 0.5f, tip = H * tips[i];
    p.Polygon({{cx - 6, cy - 4}, {cx - fw * 0.46f, tip}, {cx - fw * 0.3f, cy + 2}, {cx - fw * 0.18f, cy + 6}, {cx - 4, cy + 5}},
              Flat(wing));
    p.Polygon({{cx + 6, cy - 4}, {cx + fw * 0.46f, tip}, {cx + fw * 0.3f, cy + 2}, {cx + fw * 0.18f, cy + 6}, {cx + 4, cy + 5}},
              Flat(wing));
    p.Ellipse(cx, cy + 2, fw * 0.09f, H * 0.2f, Flat(body));
    p.Ellipse(cx, cy - H * 0.16f, fw * 0.07f, H * 0.12f, Flat(body));
    p.Ellipse(cx - 3, cy - H * 0.18f, 1.5f, 1.5f, Flat(Hex("ff4030")));
    p.Ellipse(cx + 3, cy - H * 0.18f, 1.5f, 1.5f, Flat(Hex("ff4030")));
  }
}

const std::map<std::string, void (*)(Painter&, float, float)> kFxArt = {
    {"shadow", Shadow}, {"ghost", Ghost}, {"lit_window", LitWindow}, {"bat_sheet", BatSheet}};

}  // namespace

bool DrawFxArt(const std::string& what, Painter& painter, float W, float H) {
  auto it = kFxArt.find(what);
  if (it == kFxArt.end()) return false;
  it->second(painter, W, H);
  return true;
}

}  // namespace imagegen
