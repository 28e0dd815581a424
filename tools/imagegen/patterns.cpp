#include "patterns.h"
#include "studio_art.h"

#include "painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace imagegen {

namespace {

std::string Get(const Options& o, const std::string& key, const std::string& fallback) {
  auto it = o.find(key);
  return it == o.end() ? fallback : it->second;
}

int GetInt(const Options& o, const std::string& key, int fallback) {
  auto it = o.find(key);
  return it == o.end() ? fallback : std::atoi(it->second.c_str());
}

uint8_t Mix(uint8_t a, uint8_t b, float t) {
  return uint8_t(std::lround(a + (b - a) * t));
}

Rgba Lerp(Rgba a, Rgba b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

Rgba Scale(Rgba c, float f) {
  auto s = [f](uint8_t v) { return uint8_t(std::clamp(std::lround(v * f), 0L, 255L)); };
  return {s(c.r), s(c.g), s(c.b), c.a};
}

// A rounded box with a lighter top edge and darker bottom edge, like a bevelled button.
void Box(Image& img, int x0, int y0, int x1, int y1, Rgba fill, int radius) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      int dx = std::max({x0 + radius - x, 0, x - (x1 - 1 - radius)});
      int dy = std::max({y0 + radius - y, 0, y - (y1 - 1 - radius)});
      if (dx * dx + dy * dy > radius * radius) continue;
      float shade = 1.15f - 0.3f * float(y - y0) / float(std::max(1, y1 - y0 - 1));
      img.at(x, y) = Scale(fill, shade);
    }
  }
}

void Border(Image& img, int width, Rgba colour) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (x < width || y < width || x >= img.width - width || y >= img.height - width)
        img.at(x, y) = colour;
}

// Even-odd test of a point against a polygon of n corners.
bool InPolygon(const float (*pts)[2], int n, float x, float y) {
  bool in = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    if ((pts[i][1] > y) != (pts[j][1] > y) &&
        x < (pts[j][0] - pts[i][0]) * (y - pts[i][1]) / (pts[j][1] - pts[i][1]) + pts[i][0])
      in = !in;
  }
  return in;
}

}  // namespace

Rgba ParseColour(const std::string& text) {
  if (text.size() != 6 && text.size() != 8) return {255, 0, 255, 255};
  unsigned long v = std::strtoul(text.c_str(), nullptr, 16);
  if (text.size() == 6) v = (v << 8) | 0xFF;
  return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

bool DrawPattern(const std::string& pattern, const Options& o, Image& img) {
  Rgba colour = ParseColour(Get(o, "color", "808080"));
  if (pattern == "solid") {
    std::fill(img.pixels.begin(), img.pixels.end(), colour);
  } else if (pattern == "gradient") {
    Rgba from = ParseColour(Get(o, "from", "203040"));
    Rgba to = ParseColour(Get(o, "to", "101820"));
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        img.at(x, y) = Lerp(from, to, float(y) / float(std::max(1, img.height - 1)));
  } else if (pattern == "button") {
    // A transparent canvas holding one bevelled box; "state" picks the shade.
    std::string state = Get(o, "state", "normal");
    float f = state == "hover" ? 1.25f : state == "down" ? 0.75f : state == "disabled" ? 0.5f : 1.0f;
    std::fill(img.pixels.begin(), img.pixels.end(), Rgba{0, 0, 0, 0});
    Box(img, 0, 0, img.width, img.height, Scale(colour, f), std::min(img.width, img.height) / 4);
  } else if (pattern == "checker") {
    Rgba other = ParseColour(Get(o, "other", "202020"));
    int cell = std::max(1, GetInt(o, "cell", 8));
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        img.at(x, y) = ((x / cell + y / cell) % 2) ? other : colour;
  } else if (pattern == "disc") {
    // Alpha falls off towards the rim: sprites, masks and hit tests use it.
    float cx = img.width / 2.0f, cy = img.height / 2.0f, r = std::min(cx, cy);
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
        Rgba c = colour;
        c.a = d >= 1.0f ? 0 : uint8_t(std::lround(255 * (1.0f - d * d)));
        img.at(x, y) = c;
      }
  } else if (pattern == "ramp") {
    // Horizontal 0..255 ramp in every channel: precision and alpha tests read it back.
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        uint8_t v = uint8_t(x * 255 / std::max(1, img.width - 1));
        img.at(x, y) = {v, uint8_t(255 - v), uint8_t(y * 255 / std::max(1, img.height - 1)), v};
      }
  } else if (pattern == "sheet") {
    // Frames laid left to right, top to bottom, each a box of a hue of its own.
    int frames = std::max(1, GetInt(o, "frames", 8));
    int cols = std::max(1, GetInt(o, "cols", frames));
    int rows = (frames + cols - 1) / cols;
    int fw = img.width / cols, fh = img.height / rows;
    std::fill(img.pixels.begin(), img.pixels.end(), Rgba{0, 0, 0, 0});
    for (int i = 0; i < frames; ++i) {
      float t = float(i) / float(frames);
      Rgba hue{uint8_t(127 + 127 * std::sin(6.2832f * t)), uint8_t(127 + 127 * std::sin(6.2832f * t + 2.094f)),
               uint8_t(127 + 127 * std::sin(6.2832f * t + 4.189f)), 255};
      int x0 = (i % cols) * fw, y0 = (i / cols) * fh;
      int inset = 2 + (i % 4);
      Box(img, x0 + inset, y0 + inset, x0 + fw - inset, y0 + fh - inset, hue, fw / 6);
    }
  } else if (pattern == "ball") {
    // The sprite of the throughput yardstick: a soft circle whose colour
    // follows its index, pixel for pixel as the peer programs make it.
    const int t = GetInt(o, "index", 0);
    const double half = img.width / 2.0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const double dx = x + 0.5 - half, dy = y + 0.5 - half;
        const double a = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy) / half);
        img.at(x, y) = {uint8_t((t * 53 + 100) & 255), uint8_t((t * 97 + 50) & 255), uint8_t((t * 31 + 200) & 255),
                        uint8_t(a * 255.0 + 0.5)};
      }
  } else if (pattern == "arrow") {
    // Mouse pointers: an outlined arrow whose tip is the middle of its frame
    // (sprites draw about their middle), filling the lower-right quarter;
    // frames laid left to right, each later one darker (a pressed look).
    static const float kArrow[][2] = {{0, 0},         {0, 0.8f},     {0.2f, 0.62f}, {0.36f, 0.96f},
                                      {0.5f, 0.9f},   {0.34f, 0.57f}, {0.6f, 0.57f}};
    const int frames = std::max(1, GetInt(o, "frames", 1));
    const int fw = img.width / frames;
    Rgba edge = ParseColour(Get(o, "edge", "101010"));
    std::fill(img.pixels.begin(), img.pixels.end(), Rgba{0, 0, 0, 0});
    auto inside = [&](int x, int y) {
      const int hw = fw / 2, hh = img.height / 2;
      if (x < hw || y < hh || x >= fw || y >= img.height) return false;
      return InPolygon(kArrow, 7, (x - hw + 0.5f) / hw, (y - hh + 0.5f) / hh);
    };
    for (int i = 0; i < frames; ++i)
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < fw; ++x) {
          if (!inside(x, y)) continue;
          const bool rim = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
          img.at(i * fw + x, y) = rim ? edge : Scale(colour, 1.0f - 0.3f * float(i));
        }
  } else if (pattern == "downarrow") {
    // A pointing arrow on a transparent canvas: a shaft from the top, a head
    // whose tip touches the bottom edge's middle; outlined.
    static const float kShape[][2] = {{0.3f, 0},    {0.7f, 0},    {0.7f, 0.5f}, {1, 0.5f},
                                      {0.5f, 1},    {0, 0.5f},    {0.3f, 0.5f}};
    Rgba edge = ParseColour(Get(o, "edge", "101010"));
    std::fill(img.pixels.begin(), img.pixels.end(), Rgba{0, 0, 0, 0});
    auto inside = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) return false;
      return InPolygon(kShape, 7, (x + 0.5f) / img.width, (y + 0.5f) / img.height);
    };
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        if (!inside(x, y)) continue;
        const bool rim = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1) ||
                         !inside(x - 2, y) || !inside(x + 2, y);
        img.at(x, y) = rim ? edge : colour;
      }
  } else if (pattern == "panel") {
    // A dialog background: gradient body with a border; the first "left"
    // columns stay clear, for a board that leaves what stands there in view.
    const int left = std::min(std::max(0, GetInt(o, "left", 0)), img.width - 1);
    Image body(img.width - left, img.height);
    Rgba to = Scale(colour, 0.55f);
    for (int y = 0; y < body.height; ++y)
      for (int x = 0; x < body.width; ++x)
        body.at(x, y) = Lerp(colour, to, float(y) / float(std::max(1, body.height - 1)));
    Border(body, std::max(1, GetInt(o, "border", 4)), ParseColour(Get(o, "edge", "d8b060")));
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) img.at(x, y) = x < left ? Rgba{0, 0, 0, 0} : body.at(x - left, y);
  } else if (pattern == "check") {
    // A check box: a framed square, with a tick when "mark=1".
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) img.at(x, y) = colour;
    Border(img, std::max(1, GetInt(o, "border", 3)), ParseColour(Get(o, "edge", "d8b060")));
    if (GetInt(o, "mark", 0)) {
      const float w = float(img.width), h = float(img.height);
      const float tick[6][2] = {{0.18f * w, 0.52f * h}, {0.30f * w, 0.40f * h}, {0.44f * w, 0.56f * h},
                                {0.74f * w, 0.18f * h}, {0.86f * w, 0.30f * h}, {0.44f * w, 0.80f * h}};
      const Rgba ink = ParseColour(Get(o, "ink", "ffe080"));
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
          if (InPolygon(tick, 6, x + 0.5f, y + 0.5f)) img.at(x, y) = ink;
    }
  } else if (pattern == "studio") {
    DrawStudioArt(img, Get(o, "part", ""));
  } else if (pattern == "art") {
    // A drawn picture of the demo chapter, named by "what"; the first
    // "clear_top" rows stay clear, for a picture whose place has a text
    // running over its top. "shade" multiplies its colours (a dark one
    // makes the thing's silhouette).
    const int clear = std::min(std::max(0, GetInt(o, "clear_top", 0)), img.height - 1);
    if (clear == 0) {
      if (!DrawArt(Get(o, "what", ""), img)) return false;
    } else {
      Image part(img.width, img.height - clear);
      if (!DrawArt(Get(o, "what", ""), part)) return false;
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) img.at(x, y) = y < clear ? Rgba{0, 0, 0, 0} : part.at(x, y - clear);
    }
    if (o.count("shade")) {
      const Rgba shade = ParseColour(Get(o, "shade", "ffffff"));
      for (Rgba& px : img.pixels) {
        px.r = uint8_t(px.r * shade.r / 255);
        px.g = uint8_t(px.g * shade.g / 255);
        px.b = uint8_t(px.b * shade.b / 255);
      }
    }
  } else {
    return false;
  }
  return true;
}

}  // namespace imagegen
