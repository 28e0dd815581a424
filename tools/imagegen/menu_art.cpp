// The title screen's night lights: the moon in eight phases and its
// glowing animation frames, the swinging lamp with its rope and iron
// bracket, the lighthouse and its searchlight beam; the guide tab's caption.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "painter.h"

namespace imagegen {

namespace {

const float kPi = 3.14159265f;
const Rgba kInk = Hex("1c120a");
const Rgba kIron = Hex("2a2a30");

Rgba Mix(Rgba a, Rgba b, float t) {
  auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
  return Rgba{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// A moon disc filling the picture, phase 0 full, 4 new, waxing and waning
// between; the dark side keeps a faint earthshine. Craters are darker
// patches of the lit side. glow (0 to 1) adds a halo around the disc.
void Moon(Image& img, int phase, float glow) {
  const float W = float(img.width), H = float(img.height);
  const float cx = W / 2, cy = H / 2, R = std::min(W, H) * (glow > 0 ? 0.36f : 0.46f);
  const float theta = kPi + float(phase) * kPi / 4;
  const float k = std::cos(theta);
  const bool waxing = std::fmod(theta, 2 * kPi) <= kPi;
  const struct {
    float x, y, r;
  } craters[] = {{-0.3f, -0.25f, 0.18f}, {0.25f, 0.2f, 0.22f}, {0.1f, -0.45f, 0.1f}, {-0.2f, 0.4f, 0.12f}};
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const float nx = (x + 0.5f - cx) / R, ny = (y + 0.5f - cy) / R;
      const float d = std::sqrt(nx * nx + ny * ny);
      Rgba out{0, 0, 0, 0};
      if (glow > 0 && d > 0.98f) {
        const float a = std::max(0.0f, 1 - (d - 1) / 0.35f);
        out = Rgba{220, 226, 255, uint8_t(std::lround(150 * glow * a * a))};
      }
      if (d <= 1.0f) {
        const float w = std::sqrt(std::max(0.0f, 1 - ny * ny));
        const bool lit = waxing ? nx > k * w : nx < -k * w;
        Rgba base = lit ? Hex("f2eed8") : Hex("3a4058");
        for (const auto& c : craters) {
          const float cdx = nx - c.x, cdy = ny - c.y;
          if (cdx * cdx + cdy * cdy < c.r * c.r) base = Mix(base, lit ? Hex("c8c2a8") : Hex("30344a"), 0.8f);
        }
        // Limb darkening, and a soft edge one pixel wide.
        base = Mix(base, Hex("202434"), 0.35f * d * d * d);
        const float edge = std::clamp((1.0f - d) * R, 0.0f, 1.0f);
        base.a = uint8_t(std::lround(255 * edge + out.a * (1 - edge)));
        out = base;
      }
      img.at(x, y) = out;
    }
  }
}

// Eight frames side by side: the full moon with a halo that swells and
// fades.
void MoonFrames(Image& img) {
  const int frames = 8, fw = img.width / frames;
  for (int f = 0; f < frames; ++f) {
    Image frame(fw, img.height);
    Moon(frame, 0, 0.35f + 0.65f * (0.5f + 0.5f * std::sin(float(f) * 2 * kPi / frames)));
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < fw; ++x) img.at(f * fw + x, y) = frame.at(x, y);
  }
}

// The lamp: a ring on top (its pivot near (29, 9)), a brass cap, glass
// panes lit from within, a base.
void Lamp(Painter& p, float W, float H) {
  const Rgba brass = Hex("c89a40"), glass = Hex("ffd880");
  p.Ring(W / 2, 9, 6, 6, 3, Flat(kIron));
  p.OutlinedPolygon({{W * 0.3f, 16}, {W * 0.7f, 16}, {W * 0.86f, 28}, {W * 0.14f, 28}}, VGrad(brass, Shade(brass, 0.6f)),
                    kInk, 2);
  p.OutlinedRect(W * 0.2f, 28, W * 0.8f, H - 16, VGrad(glass, Hex("f0a030")), kInk, 2, 3);
  p.Ellipse(W / 2, H * 0.55f, W * 0.12f, H * 0.12f, Ball(Hex("fff4c0")));
  p.Line({W / 2, 28}, {W / 2, H - 16}, 2, kIron);
  p.OutlinedRect(W * 0.14f, H - 16, W * 0.86f, H - 6, VGrad(brass, Shade(brass, 0.5f)), kInk, 2, 2);
}

// A hemp rope hanging from its top (pivot near (5, 3)).
void Rope(Painter& p, float W, float H) {
  p.Rect(W / 2 - 2, 0, W / 2 + 2, H, HGrad(Hex("6a5030"), Hex("a88a58")));
  for (float y = 4; y < H; y += 6) p.Line({W / 2 - 2, y}, {W / 2 + 2, y + 3}, 1, Hex("4a3418"));
}

// An iron arm out of the right edge with a scroll under it; the rope hangs
// from its tip at (40, 20).
void Bracket(Painter& p, float W, float H) {
  p.OutlinedRect(W - 24, 0, W, H, VGrad(Hex("4a3a2a"), Hex("2a2018")), kInk, 2);
  p.OutlinedRect(30, 12, W - 20, 22, Flat(kIron), kInk, 1);
  p.Ring(W - 60, 38, 22, 18, 4, Flat(kIron));
  p.Ellipse(40, 20, 6, 6, Ball(Hex("5a5a60")));
}

// A lighthouse on a rock: striped tower, lit lamp room at the top.
void Lighthouse(Painter& p, float W, float H) {
  p.OutlinedPolygon({{0, H}, {W * 0.1f, H * 0.86f}, {W * 0.9f, H * 0.84f}, {W, H}}, VGrad(Hex("3a3a44"), Hex("1a1a22")),
                    kInk, 2);
  const float top = H * 0.16f;
  p.OutlinedPolygon({{W * 0.3f, top}, {W * 0.7f, top}, {W * 0.8f, H * 0.86f}, {W * 0.2f, H * 0.86f}},
                    Cylinder(Hex("e8e0d0")), kInk, 2);
  for (int band = 0; band < 3; ++band) {
    const float y0 = top + (H * 0.86f - top) * (0.2f + band * 0.28f), y1 = y0 + (H * 0.86f - top) * 0.12f;
    const float inset0 = 0.3f - 0.1f * (y0 - top) / (H * 0.86f - top), inset1 = 0.3f - 0.1f * (y1 - top) / (H * 0.86f - top);
    p.Polygon({{W * inset0, y0}, {W * (1 - inset0), y0}, {W * (1 - inset1), y1}, {W * inset1, y1}},
              Cylinder(Hex("a82a24")));
  }
  p.OutlinedRect(W * 0.32f, H * 0.06f, W * 0.68f, top, VGrad(Hex("fff0a0"), Hex("f0b040")), kInk, 2);
  p.OutlinedPolygon({{W * 0.26f, H * 0.06f}, {W * 0.5f, 0}, {W * 0.74f, H * 0.06f}}, Flat(Hex("5a2a20")), kInk, 2);
  p.OutlinedRect(W * 0.24f, top, W * 0.76f, top + 5, Flat(kIron), kInk, 1);
}

// The beam: a cone out of (1, 102) to the right, bright at its root and
// fading along and across.
void Beam(Image& img) {
  const float W = float(img.width), H = float(img.height), cy = H / 2;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const float u = (x + 0.5f) / W;
      const float half = 3 + (cy - 3) * u;
      const float v = std::fabs(y + 0.5f - cy) / half;
      if (v >= 1) {
        img.at(x, y) = Rgba{0, 0, 0, 0};
        continue;
      }
      const float a = (1 - u) * (1 - u) * (1 - v * v) * 0.75f;
      img.at(x, y) = Rgba{255, 244, 200, uint8_t(std::lround(255 * std::clamp(a, 0.0f, 1.0f)))};
    }
  }
}

// Capital letters as strokes on a 4 by 6 grid, for the few painted words.
void Word(Painter& p, const std::string& word, float x, float y, float cell, float width, Rgba colour) {
  struct TStroke {
    float x0, y0, x1, y1;
  };
  auto strokes = [](char c) -> std::vector<TStroke> {
    switch (c) {
      case 'G': return {{4, 1, 3, 0}, {3, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 5}, {0, 5, 1, 6}, {1, 6, 3, 6},
                        {3, 6, 4, 5}, {4, 5, 4, 3}, {4, 3, 2, 3}};
      case 'U': return {{0, 0, 0, 5}, {0, 5, 1, 6}, {1, 6, 3, 6}, {3, 6, 4, 5}, {4, 5, 4, 0}};
      case 'I': return {{1, 0, 3, 0}, {2, 0, 2, 6}, {1, 6, 3, 6}};
      case 'D': return {{0, 0, 0, 6}, {0, 0, 2.5f, 0}, {2.5f, 0, 4, 1.5f}, {4, 1.5f, 4, 4.5f}, {4, 4.5f, 2.5f, 6},
                        {2.5f, 6, 0, 6}};
      case 'E': return {{4, 0, 0, 0}, {0, 0, 0, 6}, {0, 6, 4, 6}, {0, 3, 3, 3}};
      default: return {};
    }
  };
  for (char c : word) {
    for (const TStroke& s : strokes(c))
      p.Line({x + s.x0 * cell, y + s.y0 * cell}, {x + s.x1 * cell, y + s.y1 * cell}, width, colour);
    x += cell * 6;
  }
}

// The guide tab's caption: a small wooden plate with the word painted on.
void GuideCaption(Painter& p, float W, float H) {
  p.OutlinedRect(1, 1, W - 1, H - 1, VGrad(Hex("7a5632"), Hex("4a3018")), Hex("d8b060"), 2, 6);
  const float cell = (H - 12) / 6, width = cell * 6 * 5 - cell * 2;
  Word(p, "GUIDE", (W - width) / 2, 6, cell, 2.2f, Hex("f4e4b8"));
}

}  // namespace

bool DrawMenuArt(const std::string& what, Image& img) {
  Painter p(img);
  const float W = float(img.width), H = float(img.height);
  if (what.rfind("moon_frames", 0) == 0) {
    MoonFrames(img);
  } else if (what.rfind("moon", 0) == 0 && what.size() == 5 && what[4] >= '0' && what[4] <= '7') {
    Moon(img, what[4] - '0', 0);
  } else if (what == "lamp") {
    Lamp(p, W, H);
  } else if (what == "lamp_rope") {
    Rope(p, W, H);
  } else if (what == "lamp_bracket") {
    Bracket(p, W, H);
  } else if (what == "lighthouse") {
    Lighthouse(p, W, H);
  } else if (what == "searchlight") {
    Beam(img);
  } else if (what == "guide_caption") {
    GuideCaption(p, W, H);
  } else if (what == "anchor") {
    // A point to hang things from: nothing to see.
  } else {
    return false;
  }
  return true;
}

}  // namespace imagegen
