// The bonus chapter's pictures: the valley road on the stormy night after
// the story, its swinging signpost, the milestone with its brass plate and
// screw, the compass found beside it, and the keeper's car with its lamps.
#include <cmath>
#include <map>
#include <vector>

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


// The ride into the valley: a strip of hills with the road climbing them,
// drawn twice side by side so that it scrolls without a seam; by night, and
// in the morning light for the last page.
// rise: how much higher the strip's right end lies than its left. The
// drive's hills scroll along a slope, a copy 161 pixels lower at the left of
// each: only a strip whose ridge and road climb as much joins its copy
// without a step.
void Hills(Painter& p, float W, float H, Rgba top, Rgba bottom, Rgba road, Rgba trees, float rise = 0) {
  // The hills take the strip's top 420 pixels; below them the ground goes on.
  const float h = 420;
  const auto up = [&](float x) { return rise * x / W; };
  // The ridge's points (across, down); on a slope the hills stand lower over
  // it, so that its high end stays clear of the letterbox.
  const float level[6][2] = {{0, 0.5f}, {0.15f, 0.3f}, {0.35f, 0.45f}, {0.55f, 0.2f}, {0.8f, 0.4f}, {1, 0.5f}};
  const float sloped[6][2] = {{0, 0.6f}, {0.15f, 0.48f}, {0.35f, 0.58f}, {0.55f, 0.43f}, {0.8f, 0.54f}, {1, 0.6f}};
  std::vector<Pt> ridge;
  for (const auto& point : rise > 0 ? sloped : level) ridge.push_back({W * point[0], h * point[1] - up(W * point[0])});
  ridge.push_back({W, H});
  ridge.push_back({0, H});
  // A shade that darkens downwards would step at the join as well.
  p.Polygon(ridge, rise > 0 ? Flat(top) : VGrad(top, bottom));
  // On level hills the road climbs a little; on a slope, as the ridge.
  p.Line({0, h * 0.85f}, {W, h * 0.85f - (rise > 0 ? rise : h * 0.15f)}, 10, road);
  for (int i = 0; i < 12; ++i) {
    const float x = W * (i + 0.5f) / 12, y = h * (0.55f + 0.03f * (i % 3) + (rise > 0 ? 0.07f : 0.0f)) - up(x);
    p.Polygon({{x - 10, y + 30}, {x, y - 20}, {x + 10, y + 30}}, Flat(trees));
  }
}
void RideHills(Painter& p, float W, float H) {
  Hills(p, W, H, Hex("2a3a2c"), Hex("101810"), Hex("6a5a44"), Hex("0e180e"), 161);
}
void MorningHills(Painter& p, float W, float H) {
  Hills(p, W, H, Hex("6a8a4c"), Hex("34502a"), Hex("b09a70"), Hex("2a4424"));
}

// The night sky over the valley, the storm's clouds coming over the hills.
void RideSky(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("0e1224"), Hex("3a4060")));
  p.Ellipse(W * 0.82f, H * 0.18f, 34, 34, Flat(Hex("e8e4c8")));
}

// The valley's morning sky after the storm: pale blue above, warm at the
// horizon, the sun just up over the hills and a few light clouds.
void MorningSky(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("8ab4dc"), Hex("f4c890")));
  p.Ellipse(W * 0.78f, H * 0.42f, 70, 70, Flat(Rgba{255, 236, 170, 90}));
  p.Ellipse(W * 0.78f, H * 0.42f, 44, 44, Flat(Hex("fff2c4")));
  for (int i = 0; i < 3; ++i)
    p.Ellipse(W * (0.15f + 0.25f * i), H * (0.12f + 0.05f * i), W * 0.11f, H * 0.035f, Flat(Rgba{255, 244, 236, 170}));
}

void StormCloud(Painter& p, float W, float H) {
  for (int i = 0; i < 4; ++i)
    p.Ellipse(W * (0.2f + 0.2f * i), H * (0.5f + 0.1f * (i % 2)), W * 0.2f, H * 0.38f, Flat(Rgba{58, 62, 82, 230}));
}

// The lightning's light over the whole page.
void Flash(Painter& p, float W, float H) { p.Rect(0, 0, W, H, Flat(Hex("e8ecff"))); }

// From the driver's seat: the windscreen's frame and the dashboard; the
// road outside shows through the screen.
void CarInside(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H * 0.18f, Flat(Hex("141414")));
  p.Polygon({{0, 0}, {W * 0.1f, 0}, {W * 0.03f, H * 0.62f}, {0, H * 0.62f}}, Flat(Hex("141414")));
  p.Polygon({{W, 0}, {W * 0.9f, 0}, {W * 0.97f, H * 0.62f}, {W, H * 0.62f}}, Flat(Hex("141414")));
  p.Rect(0, H * 0.6f, W, H, VGrad(Hex("3a2a1e"), Hex("1a120c")));
  for (float x : {W * 0.62f, W * 0.72f}) p.OutlinedEllipse(x, H * 0.66f, 24, 24, Flat(Hex("e8e0c8")), kInk, 3);
}

void SteeringWheel(Painter& p, float W, float H) {
  p.Ring(W / 2, H / 2, W / 2 - 10, H / 2 - 10, 14, Flat(Hex("241810")));
  p.Line({W * 0.1f, H / 2}, {W * 0.9f, H / 2}, 10, Hex("241810"));
  p.Line({W / 2, H / 2}, {W / 2, H * 0.9f}, 10, Hex("241810"));
  p.Ellipse(W / 2, H / 2, W * 0.1f, H * 0.1f, Ball(kBrass));
}

void RideTrees(Painter& p, float W, float H) {
  for (int i = 0; i < 16; ++i) {
    const float x = W * (i + 0.5f) / 16, top = H * (0.1f + 0.15f * (i % 3));
    p.Polygon({{x - W / 28, H}, {x, top}, {x + W / 28, H}}, Flat(Hex("0c160e")));
  }
}

void RideBush(Painter& p, float W, float H) {
  for (int i = 0; i < 3; ++i) p.Ellipse(W * (0.3f + 0.2f * i), H * 0.6f, W * 0.25f, H * 0.4f, Flat(Hex("1a2a18")));
}

// A roadside post.
void RideBeam(Painter& p, float W, float H) {
  p.OutlinedRect(W * 0.3f, 0, W * 0.7f, H, VGrad(Hex("5a4030"), Hex("2a1c12")), kInk, 2);
  p.Rect(0, H * 0.08f, W, H * 0.12f, Flat(Hex("3a2a1c")));
}

// A farmhouse by the road, its window lit.
void RideHouse(Painter& p, float W, float H) {
  p.OutlinedRect(W * 0.1f, H * 0.4f, W * 0.9f, H, VGrad(Hex("4a4038"), Hex("2a2420")), kInk, 2);
  p.OutlinedPolygon({{0, H * 0.42f}, {W / 2, 0}, {W, H * 0.42f}}, Flat(Hex("3a2a24")), kInk, 2);
  p.Rect(W * 0.4f, H * 0.55f, W * 0.6f, H * 0.75f, Flat(Hex("ffd070")));
}

// The old mill on its hill in the storm: the tower, its dark doorway with a
// warm light inside, rain across the sky. The sails are a picture of their
// own, and so are the door and the crate before it.
void MillYard(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("181428"), Hex("3a3450")));
  for (int i = 0; i < 6; ++i)
    p.Ellipse(W * (0.08f + 0.18f * i), H * (0.1f + 0.05f * (i % 2)), W * 0.14f, H * 0.07f, Flat(Rgba{60, 56, 84, 170}));
  p.Polygon({{0, H * 0.7f}, {W * 0.3f, H * 0.62f}, {W * 0.7f, H * 0.66f}, {W, H * 0.72f}, {W, H}, {0, H}},
            VGrad(Hex("2a3424"), Hex("10160e")));
  const float cx = W * 0.41f;
  p.OutlinedPolygon({{cx - 110, H * 0.82f}, {cx - 80, H * 0.24f}, {cx + 80, H * 0.24f}, {cx + 110, H * 0.82f}},
                    VGrad(Hex("6a5a48"), Hex("3a3028")), kInk, 3);
  p.OutlinedPolygon({{cx - 95, H * 0.25f}, {cx, H * 0.14f}, {cx + 95, H * 0.25f}}, Flat(Hex("3a2a24")), kInk, 3);
  // The doorway: light inside.
  p.Rect(cx - 40, H * 0.65f, cx + 40, H * 0.81f, VGrad(Hex("ffd070"), Hex("a06020")));
  p.Rect(cx - 20, H * 0.4f, cx + 20, H * 0.46f, Flat(Hex("1a1410")));
  for (int i = 0; i < 60; ++i) {
    const float x = std::fmod(i * 97.0f, W), y = std::fmod(i * 151.0f, H * 0.9f);
    p.Line({x, y}, {x - 6, y + 24}, 1.5f, Rgba{170, 180, 220, 110});
  }
}

// Four sails around their hub.
void MillSails(Painter& p, float W, float H) {
  for (int k = 0; k < 4; ++k) {
    const float a = k * 3.14159f / 2, c = std::cos(a), s = std::sin(a);
    const float r0 = W * 0.06f, r1 = W * 0.48f, half = W * 0.06f;
    auto at = [&](float r, float side) { return Pt{W / 2 + c * r - s * side, H / 2 + s * r + c * side}; };
    p.OutlinedPolygon({at(r0, -half), at(r1, -half), at(r1, half), at(r0, half)}, Flat(Hex("8a7a60")), kInk, 2);
    p.Line(at(r0, 0), at(r1, 0), 4, Hex("3a2e24"));
  }
  p.Ellipse(W / 2, H / 2, W * 0.07f, H * 0.07f, Ball(Hex("5a4a3a")));
}

// The mill's door: planks on a rail, slid aside once the crate is away.
void MillDoor(Painter& p, float W, float H) {
  p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(Hex("6a4a2a"), Hex("3a2614")), kInk, 3);
  for (int i = 1; i < 4; ++i) p.Line({W * i / 4, 4}, {W * i / 4, H - 4}, 2, Hex("2a1a0c"));
  p.Line({4, H * 0.3f}, {W - 4, H * 0.3f}, 6, Hex("3a2a1a"));
  p.Line({4, H * 0.7f}, {W - 4, H * 0.7f}, 6, Hex("3a2a1a"));
}

// The heavy crate left before the door.
void Crate(Painter& p, float W, float H) {
  p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(Hex("a07a48"), Hex("6a4a28")), kInk, 3);
  p.Line({4, 4}, {W - 4, H - 4}, 6, Hex("5a3a1c"));
  p.Line({W - 4, 4}, {4, H - 4}, 6, Hex("5a3a1c"));
}

// The witch on her broom against the storm.
void Witch(Painter& p, float W, float H) {
  p.Line({W * 0.05f, H * 0.7f}, {W * 0.95f, H * 0.6f}, 4, Hex("5a3a1c"));
  p.Polygon({{W * 0.85f, H * 0.5f}, {W, H * 0.62f}, {W * 0.85f, H * 0.74f}}, Flat(Hex("8a6a3a")));
  p.Polygon({{W * 0.3f, H * 0.7f}, {W * 0.45f, H * 0.2f}, {W * 0.6f, H * 0.68f}}, Flat(Hex("1a1020")));
  p.Ellipse(W * 0.46f, H * 0.22f, W * 0.07f, H * 0.1f, Flat(Hex("7aa060")));
  p.Polygon({{W * 0.34f, H * 0.16f}, {W * 0.48f, 0}, {W * 0.58f, H * 0.16f}}, Flat(Hex("1a1020")));
}

// The ruined chapel inside: stone walls, the roof broken open to a sky
// cleared of the storm, the altar with two candles, and the dark stairs
// down to the crypt (the slab that covers them is a picture of its own).
void ChapelInside(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("4a4a58"), Hex("2a2a34")));
  for (int row = 0; row < 12; ++row)
    for (int k = 0; k < 9; ++k) {
      const float x = k * W / 8 - (row % 2) * W / 16, y = row * H * 0.055f;
      p.Line({x, y}, {x, y + H * 0.055f}, 1.5f, Hex("24242c"));
    }
  // The hole in the roof and the clear sky with its stars.
  p.OutlinedPolygon({{W * 0.29f, 0}, {W * 0.7f, 0}, {W * 0.64f, H * 0.2f}, {W * 0.5f, H * 0.26f}, {W * 0.36f, H * 0.19f}},
                    VGrad(Hex("0a0e24"), Hex("1a2444")), Hex("1a1a20"), 4);
  for (int i = 0; i < 14; ++i)
    p.Ellipse(W * (0.33f + 0.025f * i), H * (0.03f + std::fmod(i * 0.037f, 0.15f)), 1.5f, 1.5f, Flat(Hex("f0f0ff")));
  p.Rect(0, H * 0.64f, W, H, VGrad(Hex("5a5448"), Hex("2a261e")));
  // The altar.
  p.OutlinedRect(W * 0.43f, H * 0.43f, W * 0.57f, H * 0.56f, VGrad(Hex("8a8478"), Hex("5a5448")), kInk, 3);
  for (float x : {W * 0.46f, W * 0.54f}) p.OutlinedRect(x - 5, H * 0.37f, x + 5, H * 0.43f, Flat(Hex("f0e8d0")), kInk, 1);
  // The stairs down under the slab.
  p.Rect(W * 0.39f, H * 0.73f, W * 0.61f, H * 0.85f, Flat(Hex("0a0806")));
  for (int i = 1; i < 4; ++i) p.Line({W * 0.4f, H * (0.73f + 0.03f * i)}, {W * 0.6f, H * (0.73f + 0.03f * i)}, 2, Hex("2a2218"));
}

// The sky in the chapel's broken roof at dawn, laid over the night's: the
// roof's hole (as in the chapel's picture, 297 pixels from its left) pale
// gold low down, rose above, the last blue at the top; one star left.
void ChapelDawn(Painter& p, float W, float H) {
  const float left = 1024 * 0.29f;
  auto at = [&](float x) { return x * 1024 - left; };
  const float h = 768.0f;
  p.Polygon({{at(0.29f), 0}, {at(0.7f), 0}, {at(0.64f), h * 0.2f}, {at(0.5f), h * 0.26f}, {at(0.36f), h * 0.19f}},
            VGrad(Hex("6a86b4"), Hex("ffc888")));
  // The glow over the hills, from the hole's sides 92 pixels down.
  p.Polygon({{at(0.334f), h * 0.12f}, {at(0.664f), h * 0.12f}, {at(0.64f), h * 0.2f}, {at(0.5f), h * 0.26f},
             {at(0.36f), h * 0.19f}},
            VGrad(Rgba{240, 160, 150, 0}, Rgba{255, 220, 150, 200}));
  p.Ellipse(W * 0.8f, H * 0.12f, 1.5f, 1.5f, Flat(Hex("f8f4e0")));
}

// The stone slab over the crypt.
void CryptSlab(Painter& p, float W, float H) {
  p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(Hex("9a948a"), Hex("6a6458")), kInk, 3, 6);
  p.OutlinedEllipse(W / 2, H / 2, H * 0.36f, H * 0.36f, Flat(Hex("5a5448")), kInk, 2);
}

// The rune carved in the slab, lit from inside, and its glow.
void Rune(Painter& p, float W, float H) {
  p.Line({W * 0.5f, H * 0.1f}, {W * 0.5f, H * 0.9f}, 5, Hex("a0e0ff"));
  p.Line({W * 0.5f, H * 0.3f}, {W * 0.8f, H * 0.1f}, 5, Hex("a0e0ff"));
  p.Line({W * 0.5f, H * 0.55f}, {W * 0.2f, H * 0.35f}, 5, Hex("a0e0ff"));
}
void RuneGlow(Painter& p, float W, float H) {
  for (int i = 8; i >= 1; --i)
    p.Ellipse(W / 2, H / 2, W / 2 * i / 8, H / 2 * i / 8, Flat(Rgba{120, 200, 255, static_cast<uint8_t>(14 + (8 - i) * 5)}));
}

// A falling star: a bright head and its fading tail.
void FallingStar(Painter& p, float W, float H) {
  for (int i = 0; i < 8; ++i)
    p.Ellipse(W * (0.2f + 0.08f * i), H * (0.2f + 0.08f * i), 1.5f + i * 0.5f, 1.5f + i * 0.5f,
              Flat(Rgba{255, 250, 220, static_cast<uint8_t>(40 + i * 26)}));
}

// A candle's flame.
void Flame(Painter& p, float W, float H) {
  p.Ellipse(W / 2, H * 0.6f, W * 0.4f, H * 0.38f, Flat(Rgba{255, 170, 60, 200}));
  p.Ellipse(W / 2, H * 0.66f, W * 0.2f, H * 0.22f, Flat(Hex("fff0c0")));
}

// The crypt under the chapel: vaulted stone, the first keeper's tomb with
// its lid (a picture of its own), chains hanging from the vault.
void Crypt(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("1e1c22"), Hex("0c0a0c")));
  for (int k = 0; k < 4; ++k)
    p.Ring(W * (0.125f + 0.25f * k), H * 0.32f, W * 0.125f, H * 0.2f, 10, Flat(Hex("34302c")));
  p.Rect(0, H * 0.62f, W, H, VGrad(Hex("3a342c"), Hex("141210")));
  p.OutlinedRect(W * 0.34f, H * 0.52f, W * 0.66f, H * 0.7f, VGrad(Hex("7a7468"), Hex("4a4438")), kInk, 3);
  p.Rect(W * 0.36f, H * 0.56f, W * 0.64f, H * 0.58f, Flat(Hex("3a342c")));
}

// The tomb's lid, carved with a lantern.
void TombLid(Painter& p, float W, float H) {
  p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(Hex("9a9488"), Hex("6a6458")), kInk, 3, 4);
  p.OutlinedRect(W * 0.46f, H * 0.2f, W * 0.54f, H * 0.8f, Flat(Hex("c8a040")), kInk, 2);
}

// The first keeper's ghost: pale, with his lantern.
void Ghost(Painter& p, float W, float H) {
  p.Polygon({{W * 0.2f, H}, {W * 0.3f, H * 0.3f}, {W * 0.7f, H * 0.3f}, {W * 0.8f, H}, {W * 0.65f, H * 0.9f},
             {W * 0.5f, H}, {W * 0.35f, H * 0.9f}},
            VGrad(Rgba{200, 230, 255, 200}, Rgba{160, 200, 240, 40}));
  p.Ellipse(W / 2, H * 0.2f, W * 0.16f, H * 0.12f, Flat(Rgba{210, 235, 255, 210}));
  p.Ellipse(W * 0.44f, H * 0.19f, 3, 4, Flat(Hex("20304a")));
  p.Ellipse(W * 0.56f, H * 0.19f, 3, 4, Flat(Hex("20304a")));
  p.Ellipse(W * 0.8f, H * 0.5f, W * 0.08f, H * 0.06f, Flat(Rgba{255, 220, 140, 220}));
}

// A bat, wings spread.
void Bat(Painter& p, float W, float H) {
  p.Polygon({{0, H * 0.3f}, {W * 0.3f, H * 0.5f}, {W * 0.5f, H * 0.3f}, {W * 0.7f, H * 0.5f}, {W, H * 0.3f},
             {W * 0.7f, H * 0.9f}, {W * 0.5f, H * 0.7f}, {W * 0.3f, H * 0.9f}},
            Flat(Hex("141018")));
}

// The mill's warm light falling out of the open door onto the yard.
void DoorLight(Painter& p, float W, float H) {
  p.Polygon({{W * 0.15f, 0}, {W * 0.85f, 0}, {W, H}, {0, H}},
            VGrad(Rgba{255, 210, 120, 170}, Rgba{255, 190, 100, 0}));
}

// A spider on its thread.
void Spider(Painter& p, float W, float H) {
  p.Line({W / 2, 0}, {W / 2, H * 0.6f}, 1, Hex("a0a0a8"));
  for (int k = 0; k < 4; ++k) {
    const float y = H * (0.66f + 0.06f * k);
    p.Line({W * 0.1f, y - 4}, {W * 0.9f, y + 4}, 1.5f, Hex("0a0a0a"));
  }
  p.Ellipse(W / 2, H * 0.75f, W * 0.2f, H * 0.14f, Flat(Hex("1a1418")));
}

// A pale moth drawn to the candles.
void Moth(Painter& p, float W, float H) {
  p.Ellipse(W * 0.3f, H * 0.45f, W * 0.28f, H * 0.4f, Flat(Rgba{220, 210, 180, 220}));
  p.Ellipse(W * 0.7f, H * 0.45f, W * 0.28f, H * 0.4f, Flat(Rgba{220, 210, 180, 220}));
  p.Ellipse(W / 2, H / 2, W * 0.08f, H * 0.4f, Flat(Hex("5a4a3a")));
}

// A dry leaf.
void Leaf(Painter& p, float W, float H) {
  p.Polygon({{0, H / 2}, {W * 0.5f, 0}, {W, H / 2}, {W * 0.5f, H}}, Flat(Hex("a06a2a")));
  p.Line({0, H / 2}, {W, H / 2}, 1, Hex("5a3a14"));
}

// The altar, close up: the chapel's wall behind it with a pointed window on
// the night sky, two candles on its back edge, and its top, on which a map
// of the valley is carved as a board of 8 by 6 squares seen in perspective
// (the squares where a board piece stands), with the road, the mill and the
// chapel scratched in. The picture is as tall as the screen and the scene's
// lift together: the scene is drawn lifted so that the board stays clear of
// the bottom bar, and the board's squares keep the piece's own places.
const float kBoardX[2][8] = {{418, 467, 514, 563, 612, 661, 710, 758}, {388, 446, 507, 566, 626, 687, 748, 807}};
const float kBoardY[2] = {652, 720};

void AltarWall(Painter& p, float W, float wallBottom) {
  p.Rect(0, 0, W, wallBottom, VGrad(Hex("3a3a48"), Hex("24242e")));
  const float row = 46;
  for (int r = 0; r * row < wallBottom; ++r) {
    const float y = r * row;
    p.Line({0, y}, {W, y}, 2, Hex("1a1a22"));
    for (float x = (r % 2) * 64.0f; x < W; x += 128) p.Line({x, y}, {x, y + row}, 2, Hex("1a1a22"));
  }
  // The pointed window behind the altar, the stars of the cleared sky in it.
  const float cx = W / 2, top = 150, bottom = 470, half = 92;
  std::vector<Pt> arch = {{cx - half, bottom}, {cx - half, top + 110}};
  for (int k = 1; k < 12; ++k) {
    const float t = k / 12.0f;
    arch.push_back({cx - half + half * std::sin(t * 1.5708f), top + 110 - 110 * std::sin(t * 1.5708f) * (0.4f + 0.6f * t)});
  }
  arch.push_back({cx, top});
  for (int k = 11; k >= 1; --k) arch.push_back({2 * cx - arch[size_t(k + 1)].x, arch[size_t(k + 1)].y});
  arch.push_back({cx + half, top + 110});
  arch.push_back({cx + half, bottom});
  p.OutlinedPolygon(arch, VGrad(Hex("0a0e24"), Hex("22305a")), Hex("5a5a66"), 10);
  for (int i = 0; i < 9; ++i)
    p.Ellipse(cx - 70 + 17.0f * i, top + 70 + std::fmod(i * 47.0f, 200.0f), 1.6f, 1.6f, Flat(Hex("f0f0ff")));
  p.Line({cx, top + 8}, {cx, bottom}, 6, Hex("3a3a44"));
  p.Line({cx - half, top + 230}, {cx + half, top + 230}, 6, Hex("3a3a44"));
}

// A candle on its iron stand, its flame and the warm light about it.
void AltarCandle(Painter& p, float x, float base) {
  for (int i = 8; i >= 1; --i)
    p.Ellipse(x, base - 150, 18.0f * i, 16.0f * i, Flat(Rgba{255, 190, 90, static_cast<uint8_t>(6 + (8 - i) * 3)}));
  p.OutlinedPolygon({{x - 34, base}, {x - 8, base - 24}, {x + 8, base - 24}, {x + 34, base}}, VGrad(Hex("4a4038"), Hex("1e1a16")),
                    kInk, 2);
  p.OutlinedRect(x - 5, base - 70, x + 5, base - 22, Flat(Hex("3a322a")), kInk, 2);
  p.OutlinedRect(x - 22, base - 80, x + 22, base - 68, Flat(Hex("4a4038")), kInk, 2);
  p.OutlinedRect(x - 11, base - 138, x + 11, base - 80, VGrad(Hex("f4ecd4"), Hex("c8bca0")), kInk, 2);
  p.Line({x, base - 138}, {x, base - 146}, 2, kInk);
  p.Ellipse(x, base - 160, 9, 18, Flat(Rgba{255, 170, 60, 210}));
  p.Ellipse(x, base - 156, 4.5f, 10, Flat(Hex("fff0c0")));
}

void AltarBoard(Painter& p, float W, float H) {
  const float backEdge = 566, frontEdge = 762;
  AltarWall(p, W, H);
  // The chapel's floor on either side of the altar.
  p.Rect(0, backEdge + 40, W, H, VGrad(Hex("3a362e"), Hex("1e1a14")));
  // The altar's top in perspective, its front face and the cloth hung over it.
  p.OutlinedPolygon({{250, backEdge}, {774, backEdge}, {912, frontEdge}, {112, frontEdge}},
                    VGrad(Hex("7a7468"), Hex("9a9486")), kInk, 3);
  p.OutlinedRect(112, frontEdge, 912, H + 4, VGrad(Hex("5a554c"), Hex("3a362e")), kInk, 3);
  p.OutlinedPolygon({{300, frontEdge}, {724, frontEdge}, {700, H + 4}, {324, H + 4}}, VGrad(Hex("6a1a16"), Hex("3a0c0a")),
                    Hex("d8a840"), 3);
  for (float x : {250.0f, 774.0f}) AltarCandle(p, x, backEdge + 14);
  // The carved border of the board, then its squares.
  p.OutlinedPolygon({{386, 632}, {790, 632}, {858, 746}, {342, 746}}, Flat(Hex("5a554c")), Hex("3a362e"), 3);
  for (int r = 0; r < 6; ++r) {
    const float t0 = (r - 0.5f) / 5, t1 = (r + 0.5f) / 5;
    const float y0 = kBoardY[0] + (kBoardY[1] - kBoardY[0]) * t0, y1 = kBoardY[0] + (kBoardY[1] - kBoardY[0]) * t1;
    for (int c = 0; c < 8; ++c) {
      auto x = [&](float t, float side) {
        const float centre = kBoardX[0][c] + (kBoardX[1][c] - kBoardX[0][c]) * t;
        const float step = (kBoardX[0][1] - kBoardX[0][0]) + ((kBoardX[1][1] - kBoardX[1][0]) - (kBoardX[0][1] - kBoardX[0][0])) * t;
        return centre + side * step / 2;
      };
      p.Polygon({{x(t0, -1), y0}, {x(t0, 1), y0}, {x(t1, 1), y1}, {x(t1, -1), y1}},
                Flat((r + c) % 2 ? Hex("6e685c") : Hex("9a9384")));
    }
  }
  // The road scratched from the mill's square to the chapel's.
  p.Line({513, 661}, {570, 668}, 2, Hex("3a362e"));
  p.Line({570, 668}, {640, 672}, 2, Hex("3a362e"));
  p.Line({640, 672}, {716, 666}, 2, Hex("3a362e"));
  // The chapel's square (column 7, row 3) and the mill's (column 3, row 2).
  p.Polygon({{716, 668}, {723, 660}, {730, 668}}, Flat(kInk));
  p.Line({513, 654}, {513, 668}, 2, kInk);
  p.Line({506, 661}, {520, 661}, 2, kInk);
}

// The board's piece: a stone cone.
void BoardCone(Painter& p, float W, float H) {
  p.OutlinedPolygon({{W / 2, 2}, {W - 4, H * 0.72f}, {4, H * 0.72f}}, VGrad(Hex("d8d0c0"), Hex("8a8070")), kInk, 2);
  p.Ellipse(W / 2, H * 0.74f, W / 2 - 4, H * 0.12f, Flat(Hex("8a8070")));
}

// A chain hanging from the vault.
void Chain(Painter& p, float W, float H) {
  for (float y = 6; y < H - 6; y += 14) p.Ring(W / 2, y, W * 0.3f, 7, 3, Flat(Hex("5a5650")));
}

const std::map<std::string, Art> kArt = {
    {"bonus_road", BonusRoad}, {"bonus_signpost", Signpost}, {"bonus_milestone", Milestone},
    {"bonus_plate", BrassPlate}, {"bonus_screw", Screw},     {"bonus_compass", Compass},
    {"bonus_needle", CompassNeedle}, {"bonus_car", BonusCar}, {"bonus_lamp_glow", LampGlow},
    {"bonus_ride_hills", RideHills}, {"bonus_ride_sky", RideSky},
    {"bonus_morning_sky", MorningSky}, {"bonus_morning_hills", MorningHills}, {"bonus_storm_cloud", StormCloud},
    {"bonus_flash", Flash}, {"bonus_car_inside", CarInside}, {"bonus_wheel", SteeringWheel},
    {"bonus_trees", RideTrees}, {"bonus_bush", RideBush}, {"bonus_beam", RideBeam}, {"bonus_house", RideHouse},
    {"bonus_mill_yard", MillYard}, {"bonus_mill_sails", MillSails}, {"bonus_mill_door", MillDoor},
    {"bonus_crate", Crate}, {"bonus_witch", Witch},
    {"bonus_chapel", ChapelInside}, {"bonus_chapel_dawn", ChapelDawn},
    {"bonus_slab", CryptSlab}, {"bonus_rune", Rune}, {"bonus_rune_glow", RuneGlow},
    {"bonus_star", FallingStar}, {"bonus_flame", Flame},
    {"bonus_crypt", Crypt}, {"bonus_tomb_lid", TombLid}, {"bonus_ghost", Ghost}, {"bonus_bat", Bat},
    {"bonus_door_light", DoorLight}, {"bonus_board", AltarBoard}, {"bonus_board_cone", BoardCone},
    {"bonus_spider", Spider}, {"bonus_chain", Chain}, {"bonus_moth", Moth}, {"bonus_leaf", Leaf},
};

}  // namespace

bool DrawBonusArt(const std::string& what, Painter& painter, float W, float H) {
  auto it = kArt.find(what);
  if (it == kArt.end()) return false;
  it->second(painter, W, H);
  return true;
}

}  // namespace imagegen
