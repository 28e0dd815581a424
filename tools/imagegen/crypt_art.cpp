// The bonus chapter's crypt as a hidden-object scene and the altar's stones:
// the vault furnished with the dead's clutter (a carved skull plaque, urns
// on a ledge, a carved lantern, candles, bones and rubble), the few loose
// things that lie over the seals, the five seals of the tomb (each its own
// metal and sign), and the altar's twelve carved stones with their six
// runes, face down and face up, in the stone bed they lie in.
#include <cmath>
#include <map>
#include <string>

#include "painter.h"

namespace imagegen {
namespace {

const float kPi = 3.14159265f;
const Rgba kInk = Hex("14100c");
const Rgba kBone = Hex("cfc4a4");
const Rgba kWax = Hex("e8dcb8");

void Candle(Painter& p, float x, float base, float h, float w) {
  p.OutlinedRect(x - w / 2, base - h, x + w / 2, base, Cylinder(kWax), kInk, 1.5f, 2);
  p.Ellipse(x, base - h - 9, w * 0.45f, 9, Flat(Rgba{255, 170, 60, 210}));
  p.Ellipse(x, base - h - 7, w * 0.22f, 5, Flat(Hex("fff0c0")));
}

void Skull(Painter& p, float cx, float cy, float s, Rgba tone) {
  p.OutlinedEllipse(cx, cy, 14 * s, 12 * s, Ball(tone), kInk, 1.5f);
  p.OutlinedRect(cx - 8 * s, cy + 6 * s, cx + 8 * s, cy + 14 * s, Flat(Shade(tone, 0.9f)), kInk, 1.5f, 2);
  p.Ellipse(cx - 5 * s, cy, 3.5f * s, 4 * s, Flat(Hex("1a1410")));
  p.Ellipse(cx + 5 * s, cy, 3.5f * s, 4 * s, Flat(Hex("1a1410")));
  p.Polygon({{cx, cy + 4 * s}, {cx - 2 * s, cy + 8 * s}, {cx + 2 * s, cy + 8 * s}}, Flat(Hex("1a1410")));
}

void Bone(Painter& p, Pt a, Pt b, float w, Rgba tone) {
  p.Line(a, b, w + 2, kInk);
  p.Line(a, b, w, tone);
  for (Pt end : {a, b}) {
    const float dx = (b.x - a.x), dy = (b.y - a.y), len = std::max(1.0f, std::hypot(dx, dy));
    const float nx = -dy / len * w * 0.6f, ny = dx / len * w * 0.6f;
    p.OutlinedEllipse(end.x + nx, end.y + ny, w * 0.7f, w * 0.7f, Flat(tone), kInk, 1);
    p.OutlinedEllipse(end.x - nx, end.y - ny, w * 0.7f, w * 0.7f, Flat(tone), kInk, 1);
  }
}

void Urn(Painter& p, float cx, float base, float h, Rgba clay, Rgba band) {
  p.OutlinedPolygon({{cx - h * 0.14f, base}, {cx - h * 0.3f, base - h * 0.45f}, {cx - h * 0.16f, base - h * 0.82f},
                     {cx - h * 0.2f, base - h}, {cx + h * 0.2f, base - h}, {cx + h * 0.16f, base - h * 0.82f},
                     {cx + h * 0.3f, base - h * 0.45f}, {cx + h * 0.14f, base}},
                    HGrad(Shade(clay, 1.15f), Shade(clay, 0.6f)), kInk, 1.5f);
  p.Rect(cx - h * 0.28f, base - h * 0.5f, cx + h * 0.28f, base - h * 0.4f, Flat(band));
}

// The vault of the bonus chapter's crypt, then what the dead left in it.
void CryptFurnished(Painter& p, float W, float H) {
  DrawBonusArt("bonus_crypt", p, W, H);
  // The left arch: a plaque carved with a skull and crossed bones.
  p.OutlinedEllipse(128, 250, 70, 92, VGrad(Hex("4a463e"), Hex("2e2a24")), Hex("1a1814"), 3);
  Bone(p, {88, 300}, {168, 220}, 8, Hex("6a6458"));
  Bone(p, {88, 220}, {168, 300}, 8, Hex("6a6458"));
  Skull(p, 128, 236, 2.1f, Hex("7a7468"));
  // The second arch: a ledge with urns of ashes.
  p.OutlinedRect(272, 318, 500, 330, Flat(Hex("4a443a")), kInk, 2);
  Urn(p, 312, 318, 92, Hex("7a4a2a"), Hex("4a1e16"));
  Urn(p, 384, 318, 64, Hex("5a5a4a"), Hex("2e2e24"));
  Urn(p, 452, 318, 80, Hex("6a3a22"), Hex("5a1a18"));
  // The third arch: the lantern of the first keepers carved in the stone.
  p.OutlinedRect(596, 150, 684, 300, VGrad(Hex("4a463e"), Hex("2e2a24")), Hex("1a1814"), 3, 10);
  p.OutlinedPolygon({{616, 200}, {640, 176}, {664, 200}, {658, 270}, {622, 270}}, Flat(Hex("5e584c")), Hex("1a1814"),
                    2);
  p.Ellipse(640, 232, 10, 18, Flat(Hex("6e6656")));
  // The right arch: a ledge of candles, some burnt down, one fallen.
  p.OutlinedRect(860, 300, 1000, 312, Flat(Hex("4a443a")), kInk, 2);
  const float heights[5] = {46, 30, 58, 22, 38};
  for (int k = 0; k < 5; ++k) Candle(p, 876 + 28.0f * k, 300, heights[k], 14);
  p.OutlinedRect(900, 312, 948, 322, Cylinder(kWax), kInk, 1.5f, 3);
  // Cobwebs in the arches' corners.
  for (float x : {256.0f, 768.0f})
    for (int k = 1; k <= 4; ++k) p.Ring(x, 92, 16.0f * k, 12.0f * k, 1.2f, Flat(Rgba{150, 150, 160, 90}));
  // The floor: bones and a skull to the left of the tomb, a broken urn and
  // rubble to the right, candles on the tomb's steps.
  const Rgba bones[3] = {kBone, Hex("b8ab88"), Hex("a89a78")};
  Bone(p, {40, 600}, {150, 570}, 9, bones[0]);
  Bone(p, {70, 640}, {200, 625}, 8, bones[1]);
  Bone(p, {120, 560}, {230, 610}, 7, bones[2]);
  Bone(p, {30, 560}, {90, 650}, 8, bones[1]);
  Skull(p, 205, 575, 1.6f, kBone);
  Skull(p, 70, 530, 1.2f, bones[2]);
  for (int k = 0; k < 9; ++k) {
    const float x = 740 + 26.0f * (k % 5) + 8 * (k / 5), y = 640 + 22.0f * (k / 5) - 6 * (k % 2);
    p.OutlinedEllipse(x, y, 16 - (k % 3) * 2, 10 + (k % 2) * 2, Ball(Shade(Hex("7a7468"), 0.8f + 0.1f * (k % 3))), kInk,
                      1.5f);
  }
  Urn(p, 930, 560, 70, Hex("6a3a22"), Hex("5a1a18"));
  p.OutlinedPolygon({{880, 610}, {910, 590}, {940, 606}, {920, 622}}, Flat(Hex("6a3a22")), kInk, 1.5f);
  for (int k = 0; k < 3; ++k) Candle(p, 310 + 18.0f * k, 540 - 4.0f * k, 26 + 10.0f * (k % 2), 10);
  Candle(p, 710, 540, 30, 12);
}

// A bone lying loose on the floor, and a stone of the rubble: small things
// drawn over what lies under them.
void LooseBone(Painter& p, float W, float H) { Bone(p, {8, H * 0.6f}, {W - 8, H * 0.4f}, H * 0.36f, Hex("b8ab88")); }
void LooseStone(Painter& p, float W, float H) {
  p.OutlinedEllipse(W / 2, H / 2, W / 2 - 2, H / 2 - 2, Ball(Hex("6e685c")), kInk, 1.5f);
}
void LooseCandle(Painter& p, float W, float H) { Candle(p, W / 2, H - 2, H - 24, W - 6); }

// The five seals of the tomb's lid: each a disc of its own metal with its
// own sign raised on it, drawn into a box of the picture (a seal's own
// picture, or its place on the lid).
struct Box {
  float x, y, w, h;
  Pt At(float u, float v) const { return {x + w * u, y + h * v}; }
};
void SealDisc(Painter& p, const Box& b, Rgba metal) {
  p.OutlinedEllipse(b.x + b.w / 2, b.y + b.h / 2, b.w / 2 - 2, b.h / 2 - 2, Ball(metal), kInk, 1.5f);
}
void MoonSign(Painter& p, const Box& b) {
  SealDisc(p, b, Hex("7e7c78"));
  p.Ellipse(b.At(0.46f, 0.5f).x, b.At(0.46f, 0.5f).y, b.w * 0.28f, b.h * 0.28f, Flat(Hex("b4b4b0")));
  p.Ellipse(b.At(0.58f, 0.44f).x, b.At(0.58f, 0.44f).y, b.w * 0.24f, b.h * 0.24f, Ball(Hex("7e7c78")));
}
void SunSign(Painter& p, const Box& b) {
  SealDisc(p, b, Hex("b89a5a"));
  const Pt c = b.At(0.5f, 0.5f);
  for (int k = 0; k < 8; ++k) {
    const float a = k * kPi / 4;
    p.Line(c, {c.x + std::cos(a) * b.w * 0.36f, c.y + std::sin(a) * b.h * 0.36f}, 2, Hex("e8d8a8"));
  }
  p.Ellipse(c.x, c.y, b.w * 0.16f, b.h * 0.16f, Flat(Hex("e8d8a8")));
}
void KeySign(Painter& p, const Box& b) {
  SealDisc(p, b, Hex("3e3a36"));
  p.Ring(b.At(0.36f, 0.4f).x, b.At(0.36f, 0.4f).y, b.w * 0.12f, b.h * 0.12f, 2.5f, Flat(Hex("9a9080")));
  p.Line(b.At(0.45f, 0.48f), b.At(0.72f, 0.74f), 2.5f, Hex("9a9080"));
  p.Line(b.At(0.64f, 0.66f), b.At(0.56f, 0.74f), 2, Hex("9a9080"));
}
void RoseSign(Painter& p, const Box& b) {
  p.OutlinedPolygon({b.At(0.5f, 0.08f), b.At(0.8f, 0.12f), b.At(0.92f, 0.45f), b.At(0.86f, 0.84f), b.At(0.5f, 0.92f),
                     b.At(0.14f, 0.86f), b.At(0.08f, 0.5f), b.At(0.16f, 0.16f)},
                    Ball(Hex("5e1e18")), kInk, 1.5f);
  const Pt c = b.At(0.5f, 0.5f);
  for (int k = 0; k < 5; ++k) {
    const float a = k * 2 * kPi / 5;
    p.Ellipse(c.x + std::cos(a) * b.w * 0.16f, c.y + std::sin(a) * b.h * 0.16f, b.w * 0.13f, b.h * 0.13f,
              Flat(Hex("8a3a30")));
  }
  p.Ellipse(c.x, c.y, b.w * 0.09f, b.h * 0.09f, Flat(Hex("4a0e0c")));
}
void StarSign(Painter& p, const Box& b) {
  std::vector<Pt> star;
  for (int k = 0; k < 10; ++k) {
    const float a = -kPi / 2 + k * kPi / 5, r = (k % 2 ? 0.22f : 0.48f);
    star.push_back(b.At(0.5f + std::cos(a) * r, 0.5f + std::sin(a) * r));
  }
  p.OutlinedPolygon(star, Ball(Hex("a89068")), kInk, 1.2f);
  p.Ellipse(b.At(0.5f, 0.5f).x, b.At(0.5f, 0.5f).y, b.w * 0.1f, b.h * 0.1f, Flat(Hex("d8c8a0")));
}
// A seal's own picture.
template <void (*Sign)(Painter&, const Box&)>
void Seal(Painter& p, float W, float H) {
  Sign(p, {0, 0, W, H});
}
// The tomb's lid with the five seals back in their places (the crypt's
// comic, after the search): where the scene shows them on the lid.
void LidSealed(Painter& p, float W, float H) {
  DrawBonusArt("bonus_tomb_lid", p, W, H);
  MoonSign(p, {17, 14, 22, 22});
  SunSign(p, {62, 14, 22, 22});
  KeySign(p, {107, 14, 22, 22});
  RoseSign(p, {203, 15, 20, 20});
  StarSign(p, {246, 13, 24, 24});
}

// The altar's board, close: the stone bed of twelve sockets in four
// columns and three rows (centred at 300 + 160 i, 300 + 160 j) with the
// valley's road carved round it.
void AltarStonesBed(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("2a2620"), Hex("14120e")));
  p.OutlinedRect(190, 190, 890, 710, VGrad(Hex("8a8476"), Hex("6a6458")), kInk, 4, 14);
  p.OutlinedRect(212, 212, 868, 688, VGrad(Hex("5a554a"), Hex("4a453c")), Hex("3a362e"), 3, 8);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) {
      const float x = 300 + 160.0f * i, y = 300 + 160.0f * j;
      p.OutlinedRect(x - 74, y - 74, x + 74, y + 74, Flat(Hex("2e2a24")), Hex("3a362e"), 2, 6);
    }
  // The valley's road carved along the border, from the road to the chapel.
  for (int k = 0; k < 12; ++k)
    p.Line({200.0f + 56 * k, 200.0f + 4 * (k % 2)}, {228.0f + 56 * k, 202.0f}, 3, Hex("4a453c"));
}
void AltarStone(Painter& p, float W, float H) {
  p.OutlinedRect(6, 6, W - 6, H - 6, VGrad(Hex("a09a8c"), Hex("7a7468")), kInk, 2, 8);
  const Pt corners[4] = {{18, 18}, {W - 18, 18}, {W - 18, H - 18}, {18, H - 18}};
  for (int k = 0; k < 4; ++k) p.Line(corners[k], corners[(k + 1) % 4], 2, Hex("8a8476"));
}
void AltarStoneBlank(Painter& p, float W, float H) {
  AltarStone(p, W, H);
  p.Ellipse(W / 2, H / 2, W * 0.08f, H * 0.08f, Flat(Hex("6a6458")));
}
// The six runes: the road, the mill, the chapel, the moon, the lantern and
// the tree, each cut into a stone and lit from inside.
void RuneLines(Painter& p, const std::vector<std::pair<Pt, Pt>>& lines, float W, float H) {
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& l : lines)
      p.Line({l.first.x * W, l.first.y * H}, {l.second.x * W, l.second.y * H}, pass ? 6 : 12,
             pass ? Hex("b8ecff") : Rgba{80, 170, 230, 120});
}
void RuneRoad(Painter& p, float W, float H) {
  AltarStone(p, W, H);
  RuneLines(p, {{{0.3f, 0.8f}, {0.45f, 0.5f}}, {{0.45f, 0.5f}, {0.35f, 0.25f}}, {{0.7f, 0.8f}, {0.55f, 0.5f}},
                {{0.55f, 0.5f}, {0.65f, 0.25f}}},
            W, H);
}
void RuneMill(Painter& p, float W, float H) {
  AltarStone(p, W, H);
  RuneLines(p, {{{0.28f, 0.28f}, {0.72f, 0.72f}}, {{0.72f, 0.28f}, {0.28f, 0.72f}}, {{0.5f, 0.5f}, {0.5f, 0.85f}}}, W,
            H);
}
void RuneChapel(Painter& p, float W, float H) {
  AltarStone(p, W, H);
  RuneLines(p, {{{0.3f, 0.8f}, {0.3f, 0.45f}}, {{0.3f, 0.45f}, {0.5f, 0.25f}}, {{0.5f, 0.25f}, {0.7f, 0.45f}},
                {{0.7f, 0.45f}, {0.7f, 0.8f}}, {{0.5f, 0.12f}, {0.5f, 0.32f}}, {{0.42f, 0.18f}, {0.58f, 0.18f}}},
            W, H);
}
void RuneMoon(Painter& p, float W, float H) {
  AltarStone(p, W, H);
  p.Ellipse(W * 0.46f, H / 2, W * 0.28f, H * 0.28f, Flat(Rgba{80, 170, 230, 140}));
  p.Ellipse(W * 0.46f, H / 2, W * 0.24f, H * 0.24f, Flat(Hex("b8ecff")));
  p.Ellipse(W * 0.58f, H * 0.44f, W * 0.22f, H * 0.22f, VGrad(Hex("a09a8c"), Hex("8a8476")));
}
void RuneLantern(Painter& p, float W, float H) {
  AltarStone(p, W, H);
  RuneLines(p, {{{0.35f, 0.35f}, {0.65f, 0.35f}}, {{0.35f, 0.35f}, {0.38f, 0.78f}}, {{0.65f, 0.35f}, {0.62f, 0.78f}},
                {{0.38f, 0.78f}, {0.62f, 0.78f}}, {{0.5f, 0.18f}, {0.5f, 0.35f}}, {{0.5f, 0.5f}, {0.5f, 0.64f}}},
            W, H);
}
void RuneTree(Painter& p, float W, float H) {
  AltarStone(p, W, H);
  RuneLines(p, {{{0.5f, 0.15f}, {0.5f, 0.85f}}, {{0.5f, 0.3f}, {0.28f, 0.5f}}, {{0.5f, 0.3f}, {0.72f, 0.5f}},
                {{0.5f, 0.5f}, {0.3f, 0.68f}}, {{0.5f, 0.5f}, {0.7f, 0.68f}}},
            W, H);
}

const ArtTable kCryptArt = {
    {"crypt_furnished", CryptFurnished}, {"crypt_loose_bone", LooseBone}, {"crypt_loose_stone", LooseStone},
    {"crypt_loose_candle", LooseCandle},
    {"seal_moon", Seal<MoonSign>},       {"seal_sun", Seal<SunSign>},     {"seal_key", Seal<KeySign>},
    {"seal_rose", Seal<RoseSign>},       {"seal_star", Seal<StarSign>},   {"crypt_lid_sealed", LidSealed},
    {"altar_stones_bed", AltarStonesBed},
    {"altar_stone_blank", AltarStoneBlank}, {"altar_rune_road", RuneRoad}, {"altar_rune_mill", RuneMill},
    {"altar_rune_chapel", RuneChapel},   {"altar_rune_moon", RuneMoon},   {"altar_rune_lantern", RuneLantern},
    {"altar_rune_tree", RuneTree},
};

}  // namespace

bool DrawCryptArt(const std::string& what, Painter& painter, float W, float H) {
  return DrawFromTable(kCryptArt, what, painter, W, H);
}

}  // namespace imagegen
