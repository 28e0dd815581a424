// The bonus chapter's pictures: the valley road on the stormy night after
// the story, its swinging signpost, the milestone with its brass plate and
// screw, the compass found beside it, and the keeper's car with its lamps.
#include <cmath>
#include <map>

#include "painter.h"

namespace imagegen {
namespace {

const Rgba kInk = Hex("14100c");
const Rgba kBrass = Hex("d8a840");
const Rgba kStone = Hex("8a8478");

using Art = void (*)(Painter&, float W, float H);

// The road winds from the front into the valley; the old mill stands on the
// far hill under storm clouds, the chapel's spire on the hill at the right.
void BonusRoad(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("141a2e"), Hex("3a4060")));
  for (int i = 0; i < 5; ++i) {
    const float cx = W * (0.1f + 0.22f * i), cy = H * (0.12f + 0.04f * (i % 2));
    p.Ellipse(cx, cy, W * 0.16f, H * 0.07f, Flat(Rgba{70, 76, 100, 150}));
  }
  p.Polygon({{0, H * 0.55f}, {W * 0.2f, H * 0.4f}, {W * 0.42f, H * 0.5f}, {W * 0.7f, H * 0.36f}, {W, H * 0.48f},
             {W, H}, {0, H}},
            VGrad(Hex("2a3a2c"), Hex("121c14")));
  // The mill on the far hill: a tower and its four sails.
  const float mx = W * 0.3f, my = H * 0.43f;
  p.OutlinedPolygon({{mx - 18, my}, {mx - 12, my - 70}, {mx + 12, my - 70}, {mx + 18, my}}, VGrad(Hex("5a4a3a"), Hex("3a2e24")),
                    kInk, 2);
  for (int k = 0; k < 4; ++k) {
    const float a = 0.6f + k * 3.14159f / 2;
    p.Line({mx, my - 62}, {mx + std::cos(a) * 46, my - 62 + std::sin(a) * 46}, 5, Hex("3a2e24"));
  }
  p.Rect(mx - 4, my - 30, mx + 4, my - 20, Flat(Hex("ffd070")));
  // The chapel's spire at the right.
  const float cx = W * 0.8f, cy = H * 0.38f;
  p.OutlinedRect(cx - 20, cy - 30, cx + 20, cy + 10, Flat(Hex("4a4a54")), kInk, 2);
  p.OutlinedPolygon({{cx - 14, cy - 30}, {cx, cy - 80}, {cx + 14, cy - 30}}, Flat(Hex("3a3a44")), kInk, 2);
  // The road from the front to the mill's hill.
  p.Polygon({{W * 0.25f, H}, {W * 0.36f, H * 0.72f}, {W * 0.33f, H * 0.5f}, {W * 0.36f, H * 0.5f}, {W * 0.46f, H * 0.72f},
             {W * 0.7f, H}},
            VGrad(Hex("5e5240"), Hex("8a7658")));
  for (int i = 0; i < 18; ++i) {
    const float x = std::fmod(i * 173.0f, W), y = H * 0.62f + std::fmod(i * 53.0f, H * 0.34f);
    p.Polygon({{x - 6, y + 14}, {x, y - 10}, {x + 6, y + 14}}, Flat(Hex("1e2e1e")));
  }
}

// A wooden post with two arrow boards; the board swings from its top.
void Signpost(Painter& p, float W, float H) {
  p.OutlinedRect(W * 0.44f, H * 0.08f, W * 0.56f, H, VGrad(Hex("6a4a2a"), Hex("3a2614")), kInk, 2);
  p.OutlinedPolygon({{W * 0.04f, H * 0.16f}, {W * 0.8f, H * 0.16f}, {W * 0.96f, H * 0.25f}, {W * 0.8f, H * 0.34f},
                     {W * 0.04f, H * 0.34f}},
                    VGrad(Hex("a07848"), Hex("6a4a2a")), kInk, 2);
  p.OutlinedPolygon({{W * 0.96f, H * 0.4f}, {W * 0.2f, H * 0.4f}, {W * 0.04f, H * 0.49f}, {W * 0.2f, H * 0.58f},
                     {W * 0.96f, H * 0.58f}},
                    VGrad(Hex("a07848"), Hex("6a4a2a")), kInk, 2);
}

// A grey milestone with a dark recess where its plate was.
void Milestone(Painter& p, float W, float H) {
  p.OutlinedPolygon({{W * 0.1f, H}, {W * 0.1f, H * 0.3f}, {W * 0.5f, H * 0.04f}, {W * 0.9f, H * 0.3f}, {W * 0.9f, H}},
                    VGrad(Shade(kStone, 1.1f), Shade(kStone, 0.6f)), kInk, 3);
  p.Rect(W * 0.2f, H * 0.36f, W * 0.8f, H * 0.7f, Flat(Hex("3a3630")));
  // The arrow carved into the stone under the plate: to the mill.
  p.Polygon({{W * 0.26f, H * 0.53f}, {W * 0.5f, H * 0.4f}, {W * 0.5f, H * 0.48f}, {W * 0.74f, H * 0.48f},
             {W * 0.74f, H * 0.58f}, {W * 0.5f, H * 0.58f}, {W * 0.5f, H * 0.66f}},
            Flat(Hex("e8d8a0")));
}

void BrassPlate(Painter& p, float W, float H) {
  p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(Shade(kBrass, 1.2f), Shade(kBrass, 0.7f)), kInk, 2, 4);
  for (int i = 0; i < 3; ++i) p.Line({W * 0.2f, H * (0.35f + 0.15f * i)}, {W * 0.8f, H * (0.35f + 0.15f * i)}, 2, Hex("6a4a10"));
}

// The screw's head seen from the front, its slot across.
void Screw(Painter& p, float W, float H) {
  p.OutlinedEllipse(W / 2, H / 2, W / 2 - 2, H / 2 - 2, Ball(Hex("b8b8c0")), kInk, 2);
  p.Line({W * 0.2f, H / 2}, {W * 0.8f, H / 2}, 3, kInk);
}

// The compass: a brass case with its dial; the needle is a picture of its own.
void Compass(Painter& p, float W, float H) {
  p.OutlinedEllipse(W / 2, H / 2, W / 2 - 3, H / 2 - 3, Ball(kBrass), kInk, 3);
  p.OutlinedEllipse(W / 2, H / 2, W * 0.38f, H * 0.38f, Flat(Hex("f0e8d0")), kInk, 2);
  for (int k = 0; k < 8; ++k) {
    const float a = k * 3.14159f / 4, r0 = W * (k % 2 ? 0.32f : 0.28f);
    p.Line({W / 2 + std::cos(a) * r0, H / 2 + std::sin(a) * r0}, {W / 2 + std::cos(a) * W * 0.36f, H / 2 + std::sin(a) * W * 0.36f},
           2, kInk);
  }
}

// A needle pointing up: red north half, dark south half.
void CompassNeedle(Painter& p, float W, float H) {
  p.Polygon({{W / 2, 2}, {W * 0.75f, H / 2}, {W * 0.25f, H / 2}}, Flat(Hex("c82820")));
  p.Polygon({{W * 0.25f, H / 2}, {W * 0.75f, H / 2}, {W / 2, H - 2}}, Flat(Hex("2a2a30")));
  p.Ellipse(W / 2, H / 2, W * 0.12f, W * 0.12f, Ball(kBrass));
}

// The keeper's old car from behind, parked at the roadside.
void BonusCar(Painter& p, float W, float H) {
  p.OutlinedRect(W * 0.08f, H * 0.36f, W * 0.92f, H * 0.8f, VGrad(Hex("3a4a5a"), Hex("1a2430")), kInk, 3, 14);
  p.OutlinedRect(W * 0.24f, H * 0.08f, W * 0.76f, H * 0.4f, VGrad(Hex("3a4a5a"), Hex("24303c")), kInk, 3, 12);
  p.OutlinedRect(W * 0.3f, H * 0.14f, W * 0.7f, H * 0.34f, Flat(Hex("1a2030")), kInk, 2, 4);
  for (float x : {W * 0.2f, W * 0.8f}) {
    p.OutlinedEllipse(x, H * 0.86f, W * 0.1f, H * 0.12f, Flat(Hex("1a1a1a")), kInk, 2);
    p.OutlinedEllipse(x, H * 0.52f, W * 0.05f, W * 0.05f, Flat(Hex("a02010")), kInk, 2);
  }
}

// The red glow around a rear lamp, soft to its edge.
void LampGlow(Painter& p, float W, float H) {
  for (int i = 8; i >= 1; --i)
    p.Ellipse(W / 2, H / 2, W / 2 * i / 8, H / 2 * i / 8, Flat(Rgba{255, 90, 60, static_cast<uint8_t>(26 + (8 - i) * 4)}));
}

const std::map<std::string, Art> kArt = {
    {"bonus_road", BonusRoad}, {"bonus_signpost", Signpost}, {"bonus_milestone", Milestone},
    {"bonus_plate", BrassPlate}, {"bonus_screw", Screw},     {"bonus_compass", Compass},
    {"bonus_needle", CompassNeedle}, {"bonus_car", BonusCar}, {"bonus_lamp_glow", LampGlow},
};

}  // namespace

bool DrawBonusArt(const std::string& what, Painter& painter, float W, float H) {
  auto it = kArt.find(what);
  if (it == kArt.end()) return false;
  it->second(painter, W, H);
  return true;
}

}  // namespace imagegen
