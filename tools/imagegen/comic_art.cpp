// The pictures of the demo's comic cut-scene: a moonlit road panel, the
// lantern carriage that drives along it, the two speakers' portraits, the
// waystation's bell lantern, drifting clouds and mist, and snow flakes.
#include <algorithm>
#include <cmath>
#include <map>

#include "painter.h"

namespace imagegen {
namespace {

const Rgba kInk = Hex("1a1410");

// Night sky over hills, a road and the lantern house far away; a comic
// panel with its inked border.
void ComicRoad(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("16203e"), Hex("3c4a78")));
  p.Ellipse(W * 0.8f, H * 0.2f, H * 0.1f, H * 0.1f, Ball(Hex("f4ecc8")));
  for (int i = 0; i < 24; ++i) {
    const float x = std::fmod(i * 137.0f, W), y = std::fmod(i * 71.0f, H * 0.45f);
    p.Ellipse(x, y, 1.6f, 1.6f, Flat(Hex("e8e8ff")));
  }
  p.Polygon({{0, H * 0.62f}, {W * 0.25f, H * 0.48f}, {W * 0.55f, H * 0.6f}, {W * 0.8f, H * 0.5f}, {W, H * 0.58f},
             {W, H}, {0, H}},
            VGrad(Hex("2c4030"), Hex("18261a")));
  p.Rect(W * 0.62f, H * 0.42f, W * 0.7f, H * 0.56f, Flat(Hex("4a3a2c")));
  p.Polygon({{W * 0.6f, H * 0.43f}, {W * 0.66f, H * 0.34f}, {W * 0.72f, H * 0.43f}}, Flat(Hex("5a2a22")));
  p.Rect(W * 0.645f, H * 0.46f, W * 0.67f, H * 0.5f, Flat(Hex("ffd070")));
  p.Polygon({{0, H * 0.86f}, {W, H * 0.74f}, {W, H * 0.84f}, {0, H}}, VGrad(Hex("8a7658"), Hex("5e4e38")));
  p.Line({3, 3}, {W - 3, 3}, 6, kInk);
  p.Line({3, H - 3}, {W - 3, H - 3}, 6, kInk);
  p.Line({3, 3}, {3, H - 3}, 6, kInk);
  p.Line({W - 3, 3}, {W - 3, H - 3}, 6, kInk);
}

// A black carriage with a lantern, two spoked wheels and a horse's shape.
void ComicCarriage(Painter& p, float W, float H) {
  p.OutlinedRect(W * 0.3f, H * 0.2f, W * 0.95f, H * 0.7f, VGrad(Hex("3a2e2a"), Hex("1e1816")), kInk, 3, 10);
  p.OutlinedRect(W * 0.4f, H * 0.28f, W * 0.58f, H * 0.5f, Flat(Hex("ffd878")), kInk, 2);
  p.OutlinedRect(W * 0.66f, H * 0.28f, W * 0.86f, H * 0.5f, Flat(Hex("ffd878")), kInk, 2);
  for (float cx : {W * 0.42f, W * 0.84f}) {
    p.OutlinedEllipse(cx, H * 0.78f, H * 0.18f, H * 0.18f, Flat(Hex("6a4a2a")), kInk, 3);
    for (int k = 0; k < 6; ++k) {
      const float a = k * 3.14159f / 3;
      p.Line({cx, H * 0.78f}, {cx + std::cos(a) * H * 0.16f, H * 0.78f + std::sin(a) * H * 0.16f}, 2, kInk);
    }
  }
  p.Polygon({{W * 0.02f, H * 0.62f}, {W * 0.08f, H * 0.3f}, {W * 0.16f, H * 0.26f}, {W * 0.26f, H * 0.4f},
             {W * 0.26f, H * 0.62f}, {W * 0.22f, H * 0.95f}, {W * 0.18f, H * 0.95f}, {W * 0.17f, H * 0.66f},
             {W * 0.1f, H * 0.66f}, {W * 0.08f, H * 0.95f}, {W * 0.04f, H * 0.95f}},
            VGrad(Hex("6a4a32"), Hex("3a281a")));
  p.Ellipse(W * 0.33f, H * 0.16f, W * 0.03f, W * 0.03f, Ball(Hex("ffc040")));
}

// A round portrait: face, eyes, a hat or hair by the colours given.
void Portrait(Painter& p, float W, float H, Rgba back, Rgba hat, bool beard) {
  p.OutlinedEllipse(W / 2, H / 2, W / 2 - 3, H / 2 - 3, VGrad(Shade(back, 1.2f), back), kInk, 3);
  p.OutlinedEllipse(W / 2, H * 0.56f, W * 0.26f, H * 0.3f, Ball(Hex("e8c4a0")), kInk, 2);
  p.Ellipse(W * 0.41f, H * 0.52f, W * 0.035f, H * 0.04f, Flat(kInk));
  p.Ellipse(W * 0.59f, H * 0.52f, W * 0.035f, H * 0.04f, Flat(kInk));
  p.Line({W * 0.42f, H * 0.7f}, {W * 0.58f, H * 0.7f}, 2, Hex("8a4a3a"));
  if (beard)
    p.Polygon({{W * 0.3f, H * 0.64f}, {W * 0.7f, H * 0.64f}, {W * 0.6f, H * 0.9f}, {W * 0.4f, H * 0.9f}},
              Flat(Hex("c8c8c0")));
  p.OutlinedRect(W * 0.22f, H * 0.26f, W * 0.78f, H * 0.34f, Flat(hat), kInk, 2);
  p.OutlinedRect(W * 0.32f, H * 0.08f, W * 0.68f, H * 0.3f, Flat(hat), kInk, 2, 4);
}

// A six-armed snow crystal with side twigs, white with a pale blue rim.
void ComicFlake(Painter& p, float W, float H) {
  const float cx = W / 2, cy = H / 2, r = std::min(W, H) * 0.46f;
  for (int k = 0; k < 6; ++k) {
    const float a = k * 3.14159f / 3, ca = std::cos(a), sa = std::sin(a);
    p.Line({cx, cy}, {cx + ca * r, cy + sa * r}, 3.2f, Hex("cfe0ff"));
    p.Line({cx, cy}, {cx + ca * r, cy + sa * r}, 1.8f, Hex("ffffff"));
    for (float f : {0.45f, 0.7f}) {
      const Pt at{cx + ca * r * f, cy + sa * r * f};
      for (float side : {-1.0f, 1.0f}) {
        const float b = a + side * 0.8f;
        p.Line(at, {at.x + std::cos(b) * r * 0.25f, at.y + std::sin(b) * r * 0.25f}, 1.6f, Hex("ffffff"));
      }
    }
  }
  p.Ellipse(cx, cy, r * 0.16f, r * 0.16f, Flat(Hex("ffffff")));
}

// The waystation's post: a wooden pole with a cross arm, a hanging lantern
// and a small brass bell.
void ComicPost(Painter& p, float W, float H) {
  p.OutlinedRect(W * 0.42f, H * 0.08f, W * 0.58f, H, VGrad(Hex("6a4a2e"), Hex("3a2818")), kInk, 2);
  p.OutlinedRect(W * 0.1f, H * 0.1f, W * 0.9f, H * 0.16f, Flat(Hex("5a3e26")), kInk, 2);
  p.Line({W * 0.22f, H * 0.16f}, {W * 0.22f, H * 0.22f}, 2, kInk);
  p.OutlinedRect(W * 0.1f, H * 0.22f, W * 0.34f, H * 0.36f, Flat(Hex("ffd070")), kInk, 2, 3);
  p.OutlinedPolygon({{W * 0.06f, H * 0.23f}, {W * 0.22f, H * 0.18f}, {W * 0.38f, H * 0.23f}}, Flat(Hex("2a2a30")),
                    kInk, 2);
  p.Line({W * 0.78f, H * 0.16f}, {W * 0.78f, H * 0.2f}, 2, kInk);
  p.OutlinedPolygon({{W * 0.68f, H * 0.29f}, {W * 0.72f, H * 0.2f}, {W * 0.84f, H * 0.2f}, {W * 0.88f, H * 0.29f}},
                    VGrad(Hex("f0c060"), Hex("a07020")), kInk, 2);
  p.Ellipse(W * 0.78f, H * 0.3f, W * 0.04f, W * 0.04f, Flat(kInk));
}

// A soft night cloud: overlapping grey-blue puffs, lighter on top.
void ComicCloud(Painter& p, float W, float H) {
  const Rgba top = {150, 160, 196, 110}, bottom = {70, 80, 120, 110};
  for (int i = 0; i < 5; ++i) {
    const float x = W * (0.18f + 0.16f * i), r = H * (i % 2 ? 0.32f : 0.26f);
    p.Ellipse(x, H * 0.58f - r * 0.4f, r * 1.3f, r, VGrad(top, bottom));
  }
}

// A band of mist twice the screen's width, repeating over 1024 pixels so
// that it scrolls without a seam.
void ComicMist(Painter& p, float W, float H) {
  for (int i = 0; i < 16; ++i) {
    const float x = std::fmod(i * 128.0f + 64, W), r = H * (0.22f + 0.08f * (i % 3));
    const Rgba mist = {200, 210, 230, 45};
    p.Ellipse(x, H * 0.5f, 96, r, Flat(mist));
  }
}

void ComicKeeper(Painter& p, float W, float H) { Portrait(p, W, H, Hex("5a4630"), Hex("2a2a30"), true); }
void ComicApprentice(Painter& p, float W, float H) { Portrait(p, W, H, Hex("3a5a6a"), Hex("7a3a2a"), false); }

// The comic's skip button: a dark plate with a gold edge (the text is drawn
// over it by the game), and its lit hover state.
void ComicButton(Painter& p, float W, float H, bool lit) {
  p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(lit ? Hex("5a4a30") : Hex("3a2e20"), Hex("1e1810")), Hex("d8b060"), 2,
                 8);
}
void ComicButtonUp(Painter& p, float W, float H) { ComicButton(p, W, H, false); }
void ComicButtonOver(Painter& p, float W, float H) { ComicButton(p, W, H, true); }

const std::map<std::string, void (*)(Painter&, float, float)> kComicArt = {
    {"comic_road", ComicRoad},           {"comic_carriage", ComicCarriage},   {"comic_keeper", ComicKeeper},
    {"comic_apprentice", ComicApprentice}, {"comic_button_up", ComicButtonUp}, {"comic_button_over", ComicButtonOver},
    {"comic_flake", ComicFlake},         {"comic_post", ComicPost},           {"comic_cloud", ComicCloud},
    {"comic_mist", ComicMist},
};

}  // namespace

bool DrawComicArt(const std::string& what, Painter& painter, float W, float H) {
  auto it = kComicArt.find(what);
  if (it == kComicArt.end()) return false;
  it->second(painter, W, H);
  return true;
}

}  // namespace imagegen
