/*
 * Rasterises filled shapes into an image by testing sample points. Ellipse, Rect, Polygon, Ring
 * and Line each reduce to a bounding box and an inside test handed to Fill, the one place that
 * writes pixels. The outlined variants paint the line colour first and the fill over it.
 * Everything composites onto what the image already holds, so draw order matters.
 */
#include "painter.h"

#include <algorithm>
#include <cmath>

namespace imagegen {

namespace {
// Saturates instead of wrapping: 200 shaded by 1.35 gives 270, stored as 255.
uint8_t Clamp8(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }
Rgba Mix(Rgba a, Rgba b, float t) {
  return {Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t), Clamp8(a.b + (b.b - a.b) * t),
          Clamp8(a.a + (b.a - a.a) * t)};
}
}  // namespace

Rgba Shade(Rgba c, float f) { return {Clamp8(c.r * f), Clamp8(c.g * f), Clamp8(c.b * f), c.a}; }

Rgba Hex(const char* t) {
  unsigned long v = std::strtoul(t, nullptr, 16);
  return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255};
}

Shader Flat(Rgba c) {
  return [c](float, float) { return c; };
}
Shader VGrad(Rgba top, Rgba bottom) {
  return [top, bottom](float, float v) { return Mix(top, bottom, v); };
}
Shader HGrad(Rgba left, Rgba right) {
  return [left, right](float u, float) { return Mix(left, right, u); };
}
// Peaks at 1.35 times the base at (0.35, 0.3) and falls with distance, to about 0.49 at the corner
// (1, 1).
Shader Ball(Rgba base) {
  return [base](float u, float v) {
    const float d = std::hypot(u - 0.35f, v - 0.3f);
    return Shade(base, 1.35f - 0.9f * d);
  };
}
Shader Cylinder(Rgba base) {
  return [base](float u, float) {
    // Brightest at u = 0.35; at u = 1 the sum is 0.34, so the floor of 0.45 takes over.
    const float light = 1.25f - 1.4f * std::fabs(u - 0.35f);
    return Shade(base, std::max(0.45f, light));
  };
}

void Painter::Fill(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
                   const Shader& shader) {
  // Clipping to the image keeps at() in range; a shape wholly outside gives empty loops.
  const int px0 = std::max(0, int(std::floor(x0))), py0 = std::max(0, int(std::floor(y0)));
  const int px1 = std::min(mImg.width, int(std::ceil(x1)) + 1), py1 = std::min(mImg.height, int(std::ceil(y1)) + 1);
  const float w = std::max(1e-3f, x1 - x0), h = std::max(1e-3f, y1 - y0);
  for (int y = py0; y < py1; ++y) {
    for (int x = px0; x < px1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++hits;
      if (!hits) continue;
      // Sampled once, at the pixel's centre, so u and v can fall slightly outside 0 to 1 on edge
      // pixels.
      Rgba src = shader((x + 0.5f - x0) / w, (y + 0.5f - y0) / h);
      const float a = src.a / 255.0f * hits / 16.0f;
      Rgba& dst = mImg.at(x, y);
      // Source-over with straight alpha. Dividing by oa keeps edge colours pure: an opaque shape
      // covering 8 of 16 samples over a transparent pixel stores its full colour with alpha 128.
      const float da = dst.a / 255.0f, oa = a + da * (1 - a);
      if (oa <= 0) continue;
      auto blend = [&](uint8_t s, uint8_t d) { return Clamp8((s * a + d * da * (1 - a)) / oa); };
      dst = {blend(src.r, dst.r), blend(src.g, dst.g), blend(src.b, dst.b), Clamp8(oa * 255)};
    }
  }
}

void Painter::Polygon(const std::vector<Pt>& pts, const Shader& shader) {
  // With no points the box stays inverted and Fill visits nothing.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Pt& p : pts) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  Fill(x0, y0, x1, y1,
       [&pts](float x, float y) {
         bool in = false;
         for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
           // Even-odd crossing test. Comparing with > on both ends counts a shared corner once and
           // skips horizontal edges, so the division never meets zero.
           if ((pts[i].y > y) != (pts[j].y > y) &&
               x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
             in = !in;
         }
         return in;
       },
       shader);
}

void Painter::Ellipse(float cx, float cy, float rx, float ry, const Shader& shader) {
  Fill(cx - rx, cy - ry, cx + rx, cy + ry,
       [=](float x, float y) {
         const float dx = (x - cx) / rx, dy = (y - cy) / ry;
         return dx * dx + dy * dy <= 1.0f;
       },
       shader);
}

void Painter::Rect(float x0, float y0, float x1, float y1, const Shader& shader, float r) {
  Fill(x0, y0, x1, y1,
       [=](float x, float y) {
         if (x < x0 || x > x1 || y < y0 || y > y1) return false;
         // Distance past the inner box, nonzero only near an edge. With r = 0 both stay 0 and the
         // whole box passes.
         const float dx = std::max({x0 + r - x, 0.0f, x - (x1 - r)});
         const float dy = std::max({y0 + r - y, 0.0f, y - (y1 - r)});
         return dx * dx + dy * dy <= r * r;
       },
       shader);
}

void Painter::OutlinedEllipse(float cx, float cy, float rx, float ry, const Shader& fill, Rgba line, float w) {
  Ellipse(cx, cy, rx + w, ry + w, Flat(line));
  Ellipse(cx, cy, rx, ry, fill);
}

void Painter::OutlinedRect(float x0, float y0, float x1, float y1, const Shader& fill, Rgba line, float w, float r) {
  // The radius grows with the box, keeping the rim w wide around corners.
  Rect(x0 - w, y0 - w, x1 + w, y1 + w, Flat(line), r + w);
  Rect(x0, y0, x1, y1, fill, r);
}

void Painter::OutlinedPolygon(const std::vector<Pt>& pts, const Shader& fill, Rgba line, float w) {
  // The outline is the polygon's edges drawn as thick lines.
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) Line(pts[j], pts[i], 2 * w, line);
  // Covers the inner half of the 2 * w lines, leaving w visible outside.
  Polygon(pts, fill);
}

void Painter::Ring(float cx, float cy, float rx, float ry, float width, const Shader& shader) {
  const float h = width / 2;
  Fill(cx - rx - h, cy - ry - h, cx + rx + h, cy + ry + h,
       [=](float x, float y) {
         const float ox = (x - cx) / (rx + h), oy = (y - cy) / (ry + h);
         // The floor closes the hole when the band is wider than the radius allows.
         const float ix = (x - cx) / std::max(1e-3f, rx - h), iy = (y - cy) / std::max(1e-3f, ry - h);
         return ox * ox + oy * oy <= 1.0f && ix * ix + iy * iy > 1.0f;
       },
       shader);
}

void Painter::Line(Pt a, Pt b, float width, Rgba colour) {
  const float dx = b.x - a.x, dy = b.y - a.y, len = std::max(1e-3f, std::hypot(dx, dy));
  const float hw = width / 2;
  Fill(std::min(a.x, b.x) - hw, std::min(a.y, b.y) - hw, std::max(a.x, b.x) + hw, std::max(a.y, b.y) + hw,
       [=](float x, float y) {
         float t = ((x - a.x) * dx + (y - a.y) * dy) / (len * len);
         // Clamping to the ends gives round caps; a zero-length line becomes a dot.
         t = std::clamp(t, 0.0f, 1.0f);
         return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)) <= hw;
       },
       Flat(colour));
}

}  // namespace imagegen
