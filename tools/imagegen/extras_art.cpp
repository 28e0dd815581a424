// The pictures of the extras: night landscapes of the lantern keeper's
// valley for the wallpapers and slideshows, the same places as sepia
// pencil drawings for the concept art, and the small icons of the extras
// screens (padlock, close cross, arrows, note, disk, diary, frames).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include <vector>

#include "painter.h"

namespace imagegen {

namespace {

// Paints a picture chosen by name into an image whose size the caller has set. DrawExtrasArt
// matches the name and calls one painting function, and most of these place their shapes as
// fractions of the width and height. The landscapes share one routine, Valley, which takes a
// variant number for the composition and a Palette for the colours and for the choice between
// night painting and pencil sketch. Inset and SceneInMiniature build composite pictures: they ask
// DrawArt for other named pictures, draw each into an image of its own and blend it in. Shapes are
// laid from back to front, so the order of calls decides what covers what.
const Rgba kInk = Hex("1c120a");

// The look of a landscape, kept apart from its layout: Valley takes positions from the variant and
// colours from here, so valley3 and sketch3 show the same place in two styles.
struct Palette {
  Rgba skyTop, skyLow, hillFar, hillNear, ground, light, outline;
  // Beyond the colours, this switches off the stars, the lighthouse beam and the lantern's glow,
  // makes Fill return a clear shader and adds pencil strokes along the ground.
  bool sketch;
};

Palette NightPalette(int variant) {
  const char* skies[][2] = {{"0a1030", "3a4a7a"}, {"1a0a30", "7a4a6a"}, {"06141a", "2a5a6a"}, {"101828", "6a6a8a"},
                            {"200a10", "8a4a3a"}, {"0a1a10", "3a6a4a"}, {"141030", "4a3a8a"}, {"081020", "5a7aa0"}};
  // The remainder keeps the index within the eight skies above, so variant 9 gets the same sky as
  // variant 1. Its layout still differs, because Valley takes other remainders of the same number.
  const int i = variant % 8;
  return {Hex(skies[i][0]), Hex(skies[i][1]), Hex("1a2a3a"), Hex("0e1a14"), Hex("102016"), Hex("ffd870"), kInk, false};
}

Palette SketchPalette() {
  const Rgba ink = Hex("5a4028");
  // The hill colours are the ink's own brown (5a4028 is 90, 64, 40) at low alpha, so overlapping
  // hills darken like washes of one pencil and the paper shows through.
  return {Hex("efe4c8"), Hex("e2d2ac"), Rgba{90, 64, 40, 60}, Rgba{90, 64, 40, 90}, Rgba{90, 64, 40, 40},
          Hex("c89850"), ink, true};
}

// For a sketch the fill has zero alpha and just the outline is left. Parts that should keep their
// colour in a sketch, such as lit windows and lamps, bypass this and use Flat directly.
Shader Fill(const Palette& c, Rgba colour) { return c.sketch ? Flat(Rgba{0, 0, 0, 0}) : Flat(colour); }

// Builds a closed outline from the bottom left corner, over a sine crest of 33 points, to the
// bottom right corner. The crest runs through 1.3 waves across the width, and phase shifts it so
// that variants differ.
void Hill(Painter& p, float W, float H, float base, float height, float phase, Rgba colour, const Palette& c) {
  std::vector<Pt> pts{{0, H}};
  for (int i = 0; i <= 32; ++i) {
    const float x = W * i / 32;
    // The sine is mapped to 0..1, so the crest stays between base - height and base. Valley's far
    // hill, with base 0.62 H and height 0.16 H, therefore runs between 0.46 H and 0.62 H.
    pts.push_back({x, base - height * (0.5f + 0.5f * std::sin(x / W * 6.2832f * 1.3f + phase))});
  }
  pts.push_back({W, H});
  if (c.sketch)
    p.OutlinedPolygon(pts, Flat(colour), c.outline, 2);
  else
    p.Polygon(pts, VGrad(colour, Shade(colour, 0.6f)));
}

// (x, y) is the top left corner of the wall, not the foot: the roof rises 30 s above y and the
// wall ends 44 s below it. With Valley's s = H / 440, the first house at 0.62 H stands on 0.72 H.
void House(Painter& p, float x, float y, float s, const Palette& c) {
  const Rgba wall = Hex("3a2a20"), roof = Hex("2a1a14");
  p.OutlinedRect(x, y, x + 60 * s, y + 44 * s, Fill(c, wall), c.outline, 2);
  p.OutlinedPolygon({{x - 8 * s, y}, {x + 30 * s, y - 30 * s}, {x + 68 * s, y}}, Fill(c, roof), c.outline, 2);
  p.OutlinedRect(x + 12 * s, y + 12 * s, x + 26 * s, y + 26 * s, Flat(c.light), c.outline, 1.5f);
  p.OutlinedRect(x + 36 * s, y + 20 * s, x + 50 * s, y + 44 * s, Fill(c, Hex("1a120c")), c.outline, 1.5f);
}

// (x, y) is the middle of the foot, and everything is built upwards: the tower to 150 s, the lamp
// room to 176 s, the roof to 196 s.
void Lighthouse(Painter& p, float x, float y, float s, const Palette& c) {
  p.OutlinedPolygon({{x - 18 * s, y}, {x + 18 * s, y}, {x + 10 * s, y - 150 * s}, {x - 10 * s, y - 150 * s}},
                    c.sketch ? Flat(Rgba{0, 0, 0, 0}) : VGrad(Hex("d8d0c0"), Hex("8a7a6a")), c.outline, 2);
  // The bands narrow with the tower. At height 38 s the tower's half width is 18 - 8 * 38 / 150,
  // about 16, which is what 18 - i * 2 gives for i = 1; changing the taper means changing this
  // too.
  for (int i = 1; i < 4; ++i)
    p.Rect(x - (18 - i * 2) * s, y - i * 38 * s, x + (18 - i * 2) * s, y - i * 38 * s + 10 * s, Flat(Hex("8a2a2a")));
  p.OutlinedRect(x - 12 * s, y - 176 * s, x + 12 * s, y - 150 * s, Flat(c.light), c.outline, 2);
  p.OutlinedPolygon({{x - 16 * s, y - 176 * s}, {x, y - 196 * s}, {x + 16 * s, y - 176 * s}}, Fill(c, Hex("2a1a14")),
                    c.outline, 2);
  // The beam fades to zero alpha 400 s to the right, so it has no hard end against the sky.
  if (!c.sketch)
    p.Polygon({{x + 12 * s, y - 170 * s}, {x + 400 * s, y - 230 * s}, {x + 400 * s, y - 120 * s}},
              HGrad(Rgba{255, 230, 150, 110}, Rgba{255, 230, 150, 0}));
}

// (x, y) is the foot of the trunk. The three tiers go from the lowest up, each narrower and
// lighter than the one before.
void Tree(Painter& p, float x, float y, float s, const Palette& c) {
  p.OutlinedRect(x - 4 * s, y - 30 * s, x + 4 * s, y, Fill(c, Hex("2a1a10")), c.outline, 1.5f);
  for (int i = 0; i < 3; ++i) {
    // Tiers start 24 s apart but are 40 s tall, so each upper one covers the top 16 s of the one
    // below. The tip ends at 30 + 48 + 40 = 118 s above the foot.
    const float top = y - 30 * s - i * 24 * s;
    p.OutlinedPolygon({{x - (30 - i * 7) * s, top}, {x, top - 40 * s}, {x + (30 - i * 7) * s, top}},
                      Fill(c, Shade(Hex("1e3a22"), 1.0f + 0.15f * i)), c.outline, 1.5f);
  }
}

// (x, y) is the middle of the glass. The glow goes first so that it lies behind the body and does
// not tint it.
void Lantern(Painter& p, float x, float y, float s, const Palette& c) {
  if (!c.sketch) p.Ellipse(x, y, 60 * s, 60 * s, Flat(Rgba{255, 210, 110, 60}));
  p.OutlinedRect(x - 14 * s, y - 20 * s, x + 14 * s, y + 20 * s, Flat(c.light), c.outline, 2, 3);
  p.OutlinedRect(x - 18 * s, y + 20 * s, x + 18 * s, y + 26 * s, Fill(c, Hex("3a2a1a")), c.outline, 2);
  p.OutlinedPolygon({{x - 18 * s, y - 20 * s}, {x, y - 34 * s}, {x + 18 * s, y - 20 * s}}, Fill(c, Hex("3a2a1a")),
                    c.outline, 2);
  // The ring's lower edge is at y - 33 s and the roof's tip at y - 34 s, so the handle just meets
  // the roof; move them together.
  p.Ring(x, y - 40 * s, 7 * s, 7 * s, 2, Flat(c.outline));
}

// One place of the valley per variant: a village, the lighthouse, the
// lantern on the hill, the forest, the lake, and mixes of them.
void Valley(Painter& p, float W, float H, int variant, const Palette& c) {
  // The sky covers the whole image, so it has to come before everything else. The star positions
  // that follow are remainders of multiples of i, not random numbers, so a variant comes out the
  // same on each run; they need int(W) and int(H * 0.5f) to be above zero.
  p.Rect(0, 0, W, H, VGrad(c.skyTop, c.skyLow));
  if (!c.sketch)
    for (int i = 0; i < 40; ++i)
      p.Ellipse(float((i * 97 + variant * 31) % int(W)), float((i * 53 + variant * 17) % int(H * 0.5f)), 1.2f,
                1.2f, Flat(Hex("fff4d0")));
  // The moon's place comes from the variant modulo 7 and 3: between 0.2 W and 0.68 W across and
  // 0.18 H and 0.22 H down. It is kept in a variable because the lake's reflection is centred on
  // it.
  const float moonX = W * (0.2f + 0.08f * float(variant % 7)), moonY = H * (0.18f + 0.02f * float(variant % 3));
  if (c.sketch)
    p.Ring(moonX, moonY, H * 0.08f, H * 0.08f, 2, Flat(c.outline));
  else
    p.Ellipse(moonX, moonY, H * 0.08f, H * 0.08f, Ball(Hex("f4eed4")));
  Hill(p, W, H, H * 0.62f, H * 0.16f, float(variant), c.hillFar, c);
  // Kind 0 has houses and a lantern, 1 the lighthouse, 2 a lantern, 3 houses among nine trees, 4
  // the lake. Variant 8, for example, is kind 3.
  const int kind = variant % 5;
  if (kind == 4) {
    // The lake: the moon's path on the water.
    p.Rect(0, H * 0.7f, W, H, c.sketch ? Flat(Rgba{0, 0, 0, 0}) : VGrad(Hex("1a2a4a"), Hex("06101a")));
    if (c.sketch) p.Line({0, H * 0.7f}, {W, H * 0.7f}, 2, c.outline);
    // Eight strips centred under the moon narrow from 80 pixels to 10 as they come nearer, at 0.72
    // H down to 0.93 H. The widths are fixed pixels while the heights follow H.
    for (int i = 0; i < 8; ++i)
      p.Rect(moonX - 40 + 5 * i, H * 0.72f + i * H * 0.03f, moonX + 40 - 5 * i, H * 0.725f + i * H * 0.03f,
             Flat(c.sketch ? c.outline : Rgba{240, 230, 190, 150}));
  } else {
    Hill(p, W, H, H * 0.8f, H * 0.1f, float(variant) * 2.1f, c.hillNear, c);
  }
  // The building functions measure in units of a picture 440 high, so at H = 440 the scale is 1,
  // and at H = 880 everything doubles.
  const float s = H / 440.0f;
  if (kind == 0 || kind == 3) {
    House(p, W * 0.55f, H * 0.62f, s, c);
    House(p, W * 0.72f, H * 0.66f, s * 0.8f, c);
  }
  if (kind == 1) Lighthouse(p, W * 0.7f, H * 0.72f, s, c);
  if (kind == 2 || kind == 0) Lantern(p, W * 0.3f, H * 0.66f, s * 1.2f, c);
  const int trees = kind == 3 ? 9 : 3;
  // Trees come after the buildings and stand lower, at 0.86 H or 0.88 H, so they form the
  // foreground. Three trees stay in the left third; nine reach 0.86 W, or 0.89 W for odd variants.
  for (int i = 0; i < trees; ++i) Tree(p, W * (0.06f + 0.1f * i + 0.03f * (variant % 2)), H * (0.86f + 0.02f * (i % 2)), s, c);
  if (c.sketch)
    for (int i = 0; i < 30; ++i) {
      // The strokes spread over 0.9 W by remainder, as the stars do, in four rows 6 pixels apart;
      // int(W * 0.9f) has to be above zero.
      const float x = W * 0.05f + float((i * 71) % int(W * 0.9f)), y = H * 0.9f + float(i % 4) * 6;
      p.Line({x, y}, {x + 14, y - 8}, 1, Rgba{90, 64, 40, 120});
    }
}

// Reads the number after a prefix of the given length: "valley12" with 6 gives 12, and a bare
// "valley" gives 0, since atoi returns 0 where it finds no digits. The name must be at least
// prefix characters long, which the callers ensure by testing the prefix first.
int Variant(const std::string& what, size_t prefix) { return std::atoi(what.c_str() + prefix); }

void Padlock(Painter& p, float W, float H) {
  // The shackle is a full ring reaching down to about 0.62 H; the body, whose top is at 0.42 H, is
  // painted over its lower part and leaves the arch.
  p.Ring(W / 2, H * 0.38f, W * 0.24f, H * 0.24f, W * 0.08f, Flat(Hex("a0a0a8")));
  p.OutlinedRect(W * 0.16f, H * 0.42f, W * 0.84f, H * 0.94f, VGrad(Hex("e8c060"), Hex("9a7020")), kInk, 2, 5);
  // Both radii use W, so the keyhole stays round when the picture is not square.
  p.Ellipse(W / 2, H * 0.62f, W * 0.07f, W * 0.07f, Flat(kInk));
  p.Rect(W * 0.47f, H * 0.62f, W * 0.53f, H * 0.8f, Flat(kInk));
}

void CloseCross(Painter& p, float W, float H, bool lit) {
  p.OutlinedEllipse(W / 2, H / 2, W * 0.44f, H * 0.44f, Ball(lit ? Hex("c04030") : Hex("8a2a20")), Hex("e8c060"), 3);
  p.Line({W * 0.32f, H * 0.32f}, {W * 0.68f, H * 0.68f}, W * 0.1f, Hex("fff0d0"));
  p.Line({W * 0.68f, H * 0.32f}, {W * 0.32f, H * 0.68f}, W * 0.1f, Hex("fff0d0"));
}

void Arrow(Painter& p, float W, float H, bool right, bool lit) {
  const Rgba fill = lit ? Hex("ffe090") : Hex("d8a840");
  std::vector<Pt> pts{{W * 0.1f, H * 0.35f}, {W * 0.55f, H * 0.35f}, {W * 0.55f, H * 0.12f}, {W * 0.92f, H * 0.5f},
                      {W * 0.55f, H * 0.88f}, {W * 0.55f, H * 0.65f}, {W * 0.1f, H * 0.65f}};
  // The points describe an arrow to the right. Mirroring x about the middle turns it round: the
  // tip at 0.92 W moves to 0.08 W.
  if (!right)
    for (Pt& pt : pts) pt.x = W - pt.x;
  p.OutlinedPolygon(pts, VGrad(fill, Shade(fill, 0.6f)), kInk, 2);
}

void Note(Painter& p, float W, float H, bool lit) {
  p.OutlinedEllipse(W / 2, H / 2, W * 0.46f, H * 0.46f, Ball(lit ? Hex("4a8ad0") : Hex("2a5a9a")), Hex("e8c060"), 2);
  p.Ellipse(W * 0.4f, H * 0.66f, W * 0.1f, H * 0.08f, Flat(Hex("fff0d0")));
  p.Rect(W * 0.48f, H * 0.26f, W * 0.53f, H * 0.66f, Flat(Hex("fff0d0")));
  p.Polygon({{W * 0.53f, H * 0.26f}, {W * 0.7f, H * 0.36f}, {W * 0.53f, H * 0.38f}}, Flat(Hex("fff0d0")));
}

void Disk(Painter& p, float W, float H, bool lit) {
  p.OutlinedRect(W * 0.1f, H * 0.1f, W * 0.9f, H * 0.9f, VGrad(lit ? Hex("5a9a5a") : Hex("3a6a3a"), Hex("1a3a1a")), kInk,
                 2, 4);
  p.Rect(W * 0.25f, H * 0.14f, W * 0.75f, H * 0.42f, Flat(Hex("d0d0d0")));
  p.Rect(W * 0.58f, H * 0.18f, W * 0.68f, H * 0.38f, Flat(Hex("3a3a3a")));
  p.Rect(W * 0.22f, H * 0.55f, W * 0.78f, H * 0.86f, Flat(Hex("f0ecd8")));
}

void Diary(Painter& p, float W, float H) {
  p.OutlinedRect(W * 0.1f, H * 0.05f, W * 0.9f, H * 0.95f, VGrad(Hex("7a2a1a"), Hex("3a1208")), kInk, 2, 4);
  p.Rect(W * 0.16f, H * 0.05f, W * 0.24f, H * 0.95f, Flat(Hex("d8a840")));
  p.OutlinedEllipse(W * 0.56f, H * 0.45f, W * 0.18f, H * 0.16f, Ball(Hex("e8c060")), kInk, 1.5f);
}

// Four bars run from 4 pixels inside the edge to border, so a border of 44 gives bars 40 thick.
// The middle is not painted and keeps whatever the image already holds.
void Frame(Painter& p, float W, float H, float border) {
  const Rgba gold = Hex("c8963a");
  p.OutlinedRect(4, 4, W - 4, border, VGrad(Shade(gold, 1.2f), Shade(gold, 0.7f)), kInk, 2, 6);
  p.OutlinedRect(4, H - border, W - 4, H - 4, VGrad(Shade(gold, 1.2f), Shade(gold, 0.7f)), kInk, 2, 6);
  p.OutlinedRect(4, 4, border, H - 4, HGrad(Shade(gold, 1.2f), Shade(gold, 0.7f)), kInk, 2, 6);
  p.OutlinedRect(W - border, 4, W - 4, H - 4, HGrad(Shade(gold, 1.2f), Shade(gold, 0.7f)), kInk, 2, 6);
  // The knobs come last because they hide the corners where the bars overlap.
  for (const Pt c : {Pt{border / 2, border / 2}, Pt{W - border / 2, border / 2}, Pt{border / 2, H - border / 2},
                     Pt{W - border / 2, H - border / 2}})
    p.OutlinedEllipse(c.x, c.y, border * 0.4f, border * 0.4f, Ball(gold), kInk, 2);
}

void Paper(Painter& p, float W, float H) {
  p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(Hex("f2e6c8"), Hex("d8c49a")), Hex("8a6a3a"), 3, 8);
  // Stops 20 pixels short of the bottom so that no rule touches the edge: with H = 100 the rules
  // fall at 40 and 76.
  for (float y = 40; y < H - 20; y += 36) p.Line({30, y}, {W - 30, y}, 1, Rgba{160, 130, 90, 50});
}

void Book(Painter& p, float W, float H) {
  p.OutlinedRect(0, 0, W, H, VGrad(Hex("5a2414"), Hex("2a0e06")), kInk, 3, 14);
  p.OutlinedRect(W * 0.03f, H * 0.04f, W * 0.5f, H * 0.96f, VGrad(Hex("f4ead0"), Hex("e0cfa6")), Hex("8a6a3a"), 2, 6);
  p.OutlinedRect(W * 0.5f, H * 0.04f, W * 0.97f, H * 0.96f, VGrad(Hex("f4ead0"), Hex("e0cfa6")), Hex("8a6a3a"), 2, 6);
  // The two pages meet at 0.5 W; this translucent strip over the joint reads as the fold.
  p.Rect(W * 0.495f, H * 0.04f, W * 0.505f, H * 0.96f, Flat(Rgba{90, 60, 30, 120}));
}

// Another named picture drawn at its own size and laid over this one at
// (x, y), in a gold frame: the help pages' illustrations.
void Inset(Image& img, const char* what, int x, int y, int w, int h) {
  // The picture is drawn into its own image first, because drawing functions take their scale from
  // the size of the image they get.
  Image part(w, h);
  // An unknown name leaves img as it was, without even an empty frame, since the frame is painted
  // after this test.
  if (!DrawArt(what, part)) return;
  Painter frame(img);
  // The gold is a filled backing 6 pixels larger on each side, not a hollow border, so it also
  // shows through wherever the picture is clear. Callers need to leave room for those 6 pixels.
  frame.OutlinedRect(float(x - 6), float(y - 6), float(x + w + 6), float(y + h + 6), Flat(Hex("c8963a")), kInk, 2, 4);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // The copy does no clipping, so x + w and y + h have to stay within img.
      const Rgba src = part.at(i, j);
      Rgba& dst = img.at(x + i, y + j);
      const float a = src.a / 255.0f;
      // Mixes by the source's alpha. Taking the larger alpha keeps an opaque ground opaque where a
      // half clear pixel lands on it.
      dst = {uint8_t(src.r * a + dst.r * (1 - a)), uint8_t(src.g * a + dst.g * (1 - a)),
             uint8_t(src.b * a + dst.b * (1 - a)), uint8_t(std::max(float(dst.a), float(src.a)))};
    }
}

// The help window's background: the dusk and the board both pages lie on,
// wide enough for every text of the pages (some start left of the page).
void HelpBoard(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("2a1e30"), Hex("0a0810")));
  p.OutlinedRect(60, 58, W - 60, H - 56, VGrad(Hex("3a2c22"), Hex("241a12")), Hex("d8b060"), 4, 6);
}

// A page's pictures on a clear ground, each where no text of the page runs
// (the page lies at (92, 68) of the window).
void HelpPage(Image& img, int page) {
  if (page == 1) {
    Inset(img, "study_wall", 312, 120, 300, 190);
    const char* items[] = {"key", "apple", "cup_a", "clock", "bell", "hat"};
    // A step of 92 for pictures 78 wide leaves 14 pixels, of which two neighbouring frames take
    // 12, so 2 remain between them.
    for (int i = 0; i < 6; ++i) Inset(img, items[i], 150 + i * 92, 480, 78, 78);
  } else {
    // Four bands, each a heading with its picture and texts, parted by
    // rules: the note; the puzzles (the heading over the picture, the text
    // beside it); the modes; the pause (the pause menu's picture under its
    // heading), then the last tips at the right.
    Painter rules(img);
    const Rgba rule{216, 176, 96, 110};
    rules.Line({8, 138}, {538, 138}, 2, rule);
    rules.Line({8, 234}, {838, 234}, 2, rule);
    rules.Line({8, 374}, {838, 374}, 2, rule);
    rules.Line({551, 502}, {838, 502}, 2, rule);
    // Each picture has to fit its band together with its frame. The clock ends at 160 + 62 + 6 =
    // 228, just above the rule at 234, and the pause picture's frame ends at x = 500, left of the
    // rule that starts at 551.
    Inset(img, "note_card", 58, 12, 90, 110);
    Inset(img, "clock", 588, 160, 70, 62);
    Inset(img, "valley1", 38, 280, 200, 80);
    Inset(img, "help_pause", 348, 414, 146, 90);
  }
}

// The pause menu, small: its panel with the title bar, the two volume
// rails and the way back to the main menu.
void PauseMenu(Painter& p, float W, float H) {
  p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(Hex("3a2c20"), Hex("241a12")), Hex("d8b060"), 2, 4);
  p.Rect(W * 0.25f, H * 0.1f, W * 0.75f, H * 0.2f, Flat(Hex("ffd860")));
  for (float y : {H * 0.36f, H * 0.54f}) {
    p.Rect(W * 0.12f, y - 2, W * 0.88f, y + 2, Flat(Hex("a08050")));
    // The knob goes over its rail, and its radius is fixed at 5 pixels while the rails stretch
    // with W.
    p.Ellipse(W * 0.6f, y, 5, 5, Ball(Hex("e0b040")));
  }
  p.OutlinedRect(W * 0.3f, H * 0.7f, W * 0.7f, H * 0.88f, VGrad(Hex("7a6a4a"), Hex("5a4a2a")), kInk, 1.5f, 3);
}

// The studio's other games on the cross-sell screen, each a small picture
// of its own in a gold frame: the lighthouse on the coast, the winter fair's
// stalls in the snow, a moth about a candle, and the valley's lake.
void XSellFrame(Painter& p, float W, float H) {
  // Paints just the four edges, so it has to be called after the picture it frames, or the picture
  // would cover it.
  p.OutlinedRect(1, 1, W - 1, 5, Flat(Hex("d8b060")), kInk, 1);
  p.OutlinedRect(1, H - 5, W - 1, H - 1, Flat(Hex("d8b060")), kInk, 1);
  p.OutlinedRect(1, 1, 5, H - 1, Flat(Hex("d8b060")), kInk, 1);
  p.OutlinedRect(W - 5, 1, W - 1, H - 1, Flat(Hex("d8b060")), kInk, 1);
}
void WinterFair(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("1a2a4a"), Hex("5a6a8a")));
  // Snowflakes are scattered by remainders, like Valley's stars, and need int(W) and int(H * 0.8f)
  // above zero.
  for (int i = 0; i < 24; ++i)
    p.Ellipse(float((i * 37) % int(W)), float((i * 23) % int(H * 0.8f)), 1.3f, 1.3f, Flat(Hex("f4f8ff")));
  p.Rect(0, H * 0.72f, W, H, VGrad(Hex("e8eef8"), Hex("b8c4d8")));
  const char* stripes[3] = {"b83a3a", "3a6ab8", "d8a040"};
  for (int k = 0; k < 3; ++k) {
    // Stalls are 0.26 W wide at steps of 0.31 W, so the third ends at 0.96 W. The middle one sits
    // 0.04 H lower to break the row.
    const float x = W * (0.08f + 0.31f * k), w = W * 0.26f, top = H * (0.38f + 0.04f * (k % 2));
    // The walls end at 0.74 H, a little below the snow's edge at 0.72 H, so the stalls stand in
    // the snow.
    p.OutlinedRect(x, top + H * 0.14f, x + w, H * 0.74f, Flat(Hex("6a4a2a")), kInk, 1);
    p.OutlinedPolygon({{x - 4, top + H * 0.15f}, {x + w / 2, top}, {x + w + 4, top + H * 0.15f}}, Flat(Hex(stripes[k])), kInk, 1);
    p.Rect(x + w * 0.2f, top + H * 0.2f, x + w * 0.8f, top + H * 0.3f, Flat(Hex("ffd870")));
  }
  for (int i = 0; i < 7; ++i) p.Ellipse(W * (0.06f + 0.145f * i), H * 0.3f + (i % 2) * 4, 2.5f, 2.5f, Flat(Hex("ffe08a")));
  p.Line({0, H * 0.28f}, {W, H * 0.32f}, 1, Hex("2a2a3a"));
}
void MothAndCandle(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("20140c"), Hex("3a2616")));
  p.Ellipse(W / 2, H * 0.42f, W * 0.36f, H * 0.4f, Flat(Rgba{255, 200, 110, 50}));
  p.OutlinedRect(W * 0.44f, H * 0.48f, W * 0.56f, H * 0.9f, VGrad(Hex("f4ecd4"), Hex("c8bca0")), kInk, 1);
  // The flame's lower end, 0.38 H + 0.1 H, meets the candle's top at 0.48 H; the pale core goes
  // over it afterwards.
  p.Ellipse(W / 2, H * 0.38f, W * 0.05f, H * 0.1f, Flat(Rgba{255, 170, 60, 230}));
  p.Ellipse(W / 2, H * 0.4f, W * 0.025f, H * 0.05f, Flat(Hex("fff0c0")));
  // The moth's place scales with the picture but its body does not: the wings span 28 pixels at
  // any size.
  const float mx = W * 0.72f, my = H * 0.26f;
  p.Ellipse(mx - 7, my, 7, 5, Flat(Hex("c8b89a")));
  p.Ellipse(mx + 7, my, 7, 5, Flat(Hex("c8b89a")));
  p.Ellipse(mx, my, 2, 5, Flat(Hex("5a4a3a")));
  p.Rect(0, H * 0.9f, W, H, Flat(Hex("4a3020")));
}

// A scene in miniature, for the strategy guide: its background and its
// pictures, each drawn at its own size and laid in at its place in the
// 1024x768 scene, the whole scaled down to the image (each pixel the mean of
// the pixels it covers).
struct TPlaced {
  // The name passed to DrawArt.
  const char* what;
  // Place and size in pixels of the 1024x768 scene. The part is drawn at exactly w by h before it
  // is scaled down.
  int x, y, w, h;
};
// Parts are laid in list order, later ones over earlier ones, so the wall has to lead and the
// gemstone has to follow the desk it overlaps. A part that DrawArt does not know is skipped and
// the rest still appear.
void SceneInMiniature(Image& img, const std::vector<TPlaced>& parts) {
  const float sx = float(img.width) / 1024, sy = float(img.height) / 768;
  for (const TPlaced& part : parts) {
    Image src(part.w, part.h);
    if (!DrawArt(part.what, src)) continue;
    // With an image 256 wide sx is 0.25, so the desk at x = 560 and 280 wide covers columns 140 to
    // 209. Parts that reach past the image are cut off here and by the loop's bounds.
    const int left = int(part.x * sx), top = int(part.y * sy);
    const int right = std::min(img.width, int((part.x + part.w) * sx)), bottom = std::min(img.height, int((part.y + part.h) * sy));
    for (int ty = std::max(0, top); ty < bottom; ++ty)
      for (int tx = std::max(0, left); tx < right; ++tx) {
        // Maps one target pixel back to the source pixels under it: at sx = 0.25, column 140
        // covers desk columns 0 to 3. Since left is rounded down, the first pixel may begin before
        // the part, hence the clamp to 0. The x0 + 1 keeps at least one source pixel when the
        // image is larger than the scene.
        const int x0 = std::max(0, int(tx / sx) - part.x), x1 = std::min(part.w, std::max(x0 + 1, int((tx + 1) / sx) - part.x));
        const int y0 = std::max(0, int(ty / sy) - part.y), y1 = std::min(part.h, std::max(y0 + 1, int((ty + 1) / sy) - part.y));
        float r = 0, g = 0, b = 0, a = 0;
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) {
            const Rgba& c = src.at(x, y);
            const float alpha = c.a / 255.0f;
            // Colours are weighted by alpha, so clear pixels, whatever colour they store, do not
            // darken the edges.
            r += c.r * alpha, g += c.g * alpha, b += c.b * alpha, a += alpha;
          }
        const float n = float((x1 - x0) * (y1 - y0));
        // Skips target pixels that lie past the part's end through rounding, or that cover just
        // clear pixels; either would lead to a division by zero below.
        if (n <= 0 || a <= 0) continue;
        const float cover = a / n;
        Rgba& dst = img.at(tx, ty);
        // r / a is the mean colour of what is visible, and cover is how much of the pixel it
        // fills. If half the source pixels are opaque with red 200 and half are clear, r / a is
        // 200 and cover 0.5, so the target moves halfway to 200.
        dst = {uint8_t(r / a * cover + dst.r * (1 - cover)), uint8_t(g / a * cover + dst.g * (1 - cover)),
               uint8_t(b / a * cover + dst.b * (1 - cover)), uint8_t(std::max(float(dst.a), cover * 255))};
      }
  }
}

}  // namespace

// Picks the drawing by name and reports whether the name is one of its own. For an unknown name it
// returns false without having drawn a shape. The landscapes match by prefix with a number behind
// it, the rest by the whole name.
bool DrawExtrasArt(const std::string& what, Image& img) {
  Painter p(img);
  const float W = float(img.width), H = float(img.height);
  if (what.rfind("valley", 0) == 0) {
    Valley(p, W, H, Variant(what, 6), NightPalette(Variant(what, 6)));
  } else if (what.rfind("sketch", 0) == 0) {
    Valley(p, W, H, Variant(what, 6), SketchPalette());
  } else if (what == "lantern") {
    p.Ellipse(W / 2, H / 2, W * 0.48f, H * 0.48f, Ball(Hex("2a3a5a")));
    // The scale fits the lantern's height, handle to base, into the picture: at H = 110 it is 1
    // and the lantern reaches from about 13 to 87. The palette serves for its light and outline
    // colours; the sky colours do not matter here.
    Lantern(p, W / 2, H * 0.55f, H / 110, NightPalette(0));
  } else if (what == "help_board") {
    HelpBoard(p, W, H);
  } else if (what == "help_page1" || what == "help_page2") {
    HelpPage(img, what == "help_page1" ? 1 : 2);
  } else if (what == "help_pause") {
    PauseMenu(p, W, H);
  } else if (what == "padlock") {
    Padlock(p, W, H);
  } else if (what == "padlock_aside") {
    // The bonus menu's padlock: the picture lies over a locked button from
    // its left part; the padlock hangs at its right end, beside the
    // button's label.
    const int side = static_cast<int>(H);
    Image lock(side, side);
    // Cleared explicitly, because the copy below replaces pixels instead of blending them, alpha
    // included, and the space round the padlock has to arrive clear.
    std::fill(lock.pixels.begin(), lock.pixels.end(), Rgba{0, 0, 0, 0});
    Painter q(lock);
    // Drawn in a square of side H, so the padlock keeps its shape however wide the button is. In a
    // 200x40 picture it lands in columns 160 to 199. The picture must be at least as wide as it is
    // high.
    Padlock(q, H, H);
    for (int y = 0; y < lock.height; ++y)
      for (int x = 0; x < lock.width; ++x) img.at(img.width - lock.width + x, y) = lock.at(x, y);
  } else if (what == "close" || what == "close_lit") {
    CloseCross(p, W, H, what == "close_lit");
  } else if (what == "next" || what == "next_lit" || what == "back" || what == "back_lit") {
    // The first letter tells "next" from "back", and a length above 5 tells the lit names (8
    // letters) from the plain ones (4). A new name in this branch would have to fit both tests.
    Arrow(p, W, H, what[0] == 'n', what.size() > 5);
  } else if (what == "note" || what == "note_lit") {
    Note(p, W, H, what == "note_lit");
  } else if (what == "disk" || what == "disk_lit") {
    Disk(p, W, H, what == "disk_lit");
  } else if (what == "diary") {
    Diary(p, W, H);
  } else if (what == "viewer_frame") {
    Frame(p, W, H, 44);
  } else if (what == "paper") {
    Paper(p, W, H);
  } else if (what == "xsell_lighthouse" || what == "xsell_lake") {
    // Layout and sky are chosen separately: variant 1 gives the lighthouse and 4 the lake, while 7
    // and 2 pick skies that these variants would not get by themselves.
    Valley(p, W, H, what == "xsell_lighthouse" ? 1 : 4, NightPalette(what == "xsell_lighthouse" ? 7 : 2));
    XSellFrame(p, W, H);
  } else if (what == "xsell_fair") {
    WinterFair(p, W, H);
    XSellFrame(p, W, H);
  } else if (what == "xsell_moth") {
    MothAndCandle(p, W, H);
    XSellFrame(p, W, H);
  } else if (what == "study_scene") {
    // The study as the player first sees it (the scene's own places).
    SceneInMiniature(img, {{"study_wall", 0, 0, 1024, 768}, {"study_window", 60, 90, 240, 300},
                           {"bookshelf", 800, 120, 200, 440}, {"door_closed", 340, 170, 190, 390},
                           {"desk", 560, 400, 280, 210}, {"casket", 180, 440, 120, 80}, {"gemstone", 696, 392, 40, 34}});
  } else if (what == "guide_book") {
    Book(p, W, H);
  } else {
    return false;
  }
  return true;
}

}  // namespace imagegen
