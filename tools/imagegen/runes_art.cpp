// The rune cellar (scene "bg51"): its back wall and floor, the rune stones,
// the nine rune signs and their glow, the evil-force wisps and glows that
// shimmer behind the signs, the destroyer spark, the pick circle and rays,
// and the trapdoor down from the storeroom.
#include <cmath>
#include <map>
#include <string>

#include "painter.h"

namespace imagegen {

// Fills the W by H box with ten nested ellipses, largest first so that each smaller one lands on
// top. The alpha of c is overwritten: the outermost gets 18 and the innermost 18 + 9 * 12 = 126,
// which stays well inside a byte.
void SoftGlow(Painter& p, float W, float H, Rgba c) {
  for (int i = 10; i >= 1; --i) {
    const float f = float(i) / 10;
    Rgba ring = c;
    ring.a = uint8_t(18 + (10 - i) * 12);
    p.Ellipse(W / 2, H / 2, W / 2 * f, H / 2 * f, Flat(ring));
  }
}

namespace {

const float kPi = 3.14159265f;
const Rgba kInk = Hex("140e0a");

// Only the backdrop, the floor and the floor lines follow W and H. The blocks, the ring and the
// doorway sit at fixed pixel positions, so another picture size would not move them.
void Back(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("1c1a2a"), Hex("0c0a12")));
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 11; ++col) {
      // Blocks of 96 by 52 at a pitch of 100 by 56 leave joints of 4 pixels. Odd rows shift by
      // half a block, so row 0 starts at -40 and row 1 at 10, and the last row ends at 336 + 52 =
      // 388, just above the floor.
      const float x = col * 100 + (row % 2) * 50 - 40, y = row * 56;
      p.OutlinedRect(x, y, x + 96, y + 52, VGrad(Hex("2e2a3a"), Hex("1e1a28")), Hex("100e16"), 2, 4);
    }
  p.Rect(0, 390, W, H, VGrad(Hex("2a2420"), Hex("120e0c")));  // the floor
  for (int k = 0; k < 9; ++k) p.Line({0, 400.0f + k * 42}, {W, 400.0f + k * 42}, 2, Hex("1a1410"));
  // The carved ring on the wall where the signs circle.
  p.Ring(655, 280, 112, 48, 6, Flat(Hex("4a3a5a")));
  p.Ring(655, 280, 88, 34, 3, Flat(Hex("3a2e48")));
  // A doorway up to the storeroom.
  p.OutlinedRect(860, 230, 990, 400, VGrad(Hex("3a2a1a"), Hex("1a120a")), Hex("6a5030"), 6, 40);
}
void Stone(Painter& p, float W, float H) {
  p.OutlinedEllipse(W / 2, H / 2, W / 2 - 2, H / 2 - 2, Ball(Hex("8a8478")), kInk, 2);
  p.Line({W * 0.35f, H * 0.3f}, {W * 0.65f, H * 0.7f}, 2, Hex("5a5448"));
}
// Nine glyphs as line lists in a unit box.
const std::vector<std::vector<Pt>> kGlyphs[9] = {
    {{{0.5f, 0.1f}, {0.5f, 0.9f}}, {{0.5f, 0.3f}, {0.8f, 0.1f}}},
    {{{0.3f, 0.1f}, {0.3f, 0.9f}}, {{0.3f, 0.1f}, {0.7f, 0.4f}}, {{0.7f, 0.4f}, {0.3f, 0.6f}}},
    {{{0.2f, 0.2f}, {0.8f, 0.8f}}, {{0.8f, 0.2f}, {0.2f, 0.8f}}},
    {{{0.5f, 0.1f}, {0.5f, 0.9f}}, {{0.2f, 0.4f}, {0.5f, 0.1f}}, {{0.8f, 0.4f}, {0.5f, 0.1f}}},
    {{{0.3f, 0.1f}, {0.3f, 0.9f}}, {{0.7f, 0.1f}, {0.7f, 0.9f}}, {{0.3f, 0.5f}, {0.7f, 0.5f}}},
    {{{0.5f, 0.1f}, {0.2f, 0.5f}}, {{0.2f, 0.5f}, {0.5f, 0.9f}}, {{0.5f, 0.9f}, {0.8f, 0.5f}}, {{0.8f, 0.5f}, {0.5f, 0.1f}}},
    {{{0.3f, 0.1f}, {0.3f, 0.9f}}, {{0.3f, 0.9f}, {0.8f, 0.9f}}, {{0.3f, 0.4f}, {0.7f, 0.2f}}},
    {{{0.2f, 0.1f}, {0.8f, 0.1f}}, {{0.5f, 0.1f}, {0.5f, 0.9f}}, {{0.2f, 0.9f}, {0.8f, 0.9f}}},
    {{{0.5f, 0.1f}, {0.5f, 0.9f}}, {{0.2f, 0.3f}, {0.8f, 0.7f}}, {{0.8f, 0.3f}, {0.2f, 0.7f}}},
};
// The whole glyph is drawn in wide orange first and then in narrow pale yellow, so where strokes
// cross, no orange edge cuts through a bright core. The glyph stretches with W and H but the
// stroke widths are fixed pixels. k indexes kGlyphs unchecked and must be 0 to 8.
void Sign(Painter& p, float W, float H, int k) {
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& line : kGlyphs[k])
      p.Line({line[0].x * W, line[0].y * H}, {line[1].x * W, line[1].y * H}, pass ? 5.0f : 10.0f,
             pass ? Hex("fff0a0") : Hex("d06a10"));
}
// The art table takes functions of painter and size alone, so the glyph number is baked in as a
// template argument and each sign becomes a function of its own.
template <int K>
void SignK(Painter& p, float W, float H) {
  Sign(p, W, H, K);
}
void SignGlow(Painter& p, float W, float H) { SoftGlow(p, W, H, Hex("ffa030")); }
void Evil(Painter& p, float W, float H, int k) {
  for (int i = 0; i < 5; ++i) {
    // The radius cycles through 0.18, 0.22 and 0.26 of W. For k = 1, i = 0 the angle is 0.9 and
    // the radius 0.22 * W.
    const float a = (k * 0.9f + i * 1.3f), r = W * (0.18f + 0.04f * ((i + k) % 3));
    // Angle 0 points straight up and grows clockwise, because y runs downwards. Both axes use the
    // W-based radius, so H moves only the centre.
    const float x = W / 2 + std::sin(a) * r, y = H / 2 - std::cos(a) * r;
    p.Ellipse(x, y, W * 0.16f, H * 0.1f, Flat(Rgba{110, 40, 160, 90}));
    p.Line({W / 2, H / 2}, {x, y}, 4, Rgba{70, 20, 110, 120});
  }
}
template <int K>
void EvilK(Painter& p, float W, float H) {
  Evil(p, W, H, K);
}
void EfGlow(Painter& p, float W, float H) { SoftGlow(p, W, H, Hex("a060ff")); }
// SoftGlow centres itself in the size it is given, so a reduced size also moves the glow: here its
// centre is at 0.4 * W, 0.4 * H.
void EfGlow2(Painter& p, float W, float H) { SoftGlow(p, W * 0.8f, H * 0.8f, Hex("c070ff")); }
void EfGlow3(Painter& p, float W, float H) { SoftGlow(p, W, H * 0.7f, Hex("8040e0")); }
// The white core must come after the glow, or the glow's rings would tint it.
void Destroyer(Painter& p, float W, float H) {
  SoftGlow(p, W, H, Hex("fff0c0"));
  p.Ellipse(W / 2, H / 2, W * 0.18f, H * 0.18f, Flat(Hex("ffffff")));
}
void Circle(Painter& p, float W, float H) { p.Ring(W / 2, H / 2, W * 0.42f, H * 0.42f, 6, Flat(Rgba{255, 230, 150, 220})); }
void Rays(Painter& p, float W, float H) {
  const Pt c{W / 2, H / 2};
  for (int k = 0; k < 12; ++k) {
    const float a = k * kPi / 6;
    p.Polygon({{c.x + std::sin(a - 0.08f) * 12, c.y - std::cos(a - 0.08f) * 12},
               {c.x + std::sin(a) * W / 2, c.y - std::cos(a) * H / 2},
               {c.x + std::sin(a + 0.08f) * 12, c.y - std::cos(a + 0.08f) * 12}},
              Flat(Rgba{255, 220, 140, 150}));
  }
}
void Trapdoor(Painter& p, float W, float H) {
  p.OutlinedRect(4, 4, W - 4, H - 4, VGrad(Hex("6a4a2a"), Hex("3a2614")), kInk, 4, 6);
  // Seams at each quarter of the width; the limit W - 8 keeps one from being drawn on the right
  // frame. W = 100 gives 25, 50 and 75.
  for (float x = W / 4; x < W - 8; x += W / 4) p.Line({x, 8}, {x, H - 8}, 3, Hex("2a1a0c"));
  p.Ring(W / 2, H / 2, 14, 14, 5, Flat(Hex("a0a0a8")));
}

// The sign and evil names count from 1 while the template arguments count from 0, so "bg51_sign_9"
// is SignK<8>, the last glyph.
const ArtTable kRunesArt = {
    {"bg51_back", Back},       {"bg51_stone", Stone},     {"bg51_sign_glow", SignGlow},
    {"bg51_sign_1", SignK<0>}, {"bg51_sign_2", SignK<1>}, {"bg51_sign_3", SignK<2>}, {"bg51_sign_4", SignK<3>},
    {"bg51_sign_5", SignK<4>}, {"bg51_sign_6", SignK<5>}, {"bg51_sign_7", SignK<6>}, {"bg51_sign_8", SignK<7>},
    {"bg51_sign_9", SignK<8>}, {"bg51_evil_1", EvilK<0>}, {"bg51_evil_2", EvilK<1>}, {"bg51_evil_3", EvilK<2>},
    {"bg51_evil_4", EvilK<3>}, {"bg51_evil_5", EvilK<4>}, {"bg51_evil_6", EvilK<5>}, {"bg51_glow_ef_1", EfGlow},
    {"bg51_glow_ef_2", EfGlow2}, {"bg51_glow_ef_3", EfGlow3}, {"bg51_destroyer", Destroyer}, {"gui_circle", Circle},
    {"gui_rays", Rays},        {"cellar_trapdoor", Trapdoor},
};

}  // namespace

bool DrawRunesArt(const std::string& what, Painter& painter, float W, float H) {
  return DrawFromTable(kRunesArt, what, painter, W, H);
}

}  // namespace imagegen
