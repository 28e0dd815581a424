#pragma once
// A small shape painter for the demo's scene pictures: filled shapes with
// anti-aliased edges (4x4 samples per pixel), shaded by a function of the
// position, and outlines. Pictures start transparent.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "image.h"

namespace imagegen {

struct Pt {
  float x, y;
};

// Colour at a point of the shape, given the point in the shape's unit box
// (u, v from 0 to 1 across its bounds).
using Shader = std::function<Rgba(float u, float v)>;

Shader Flat(Rgba c);
// Vertical blend from top to bottom colour.
Shader VGrad(Rgba top, Rgba bottom);
Shader HGrad(Rgba left, Rgba right);
// A lit ball look: light from the upper left.
Shader Ball(Rgba base);
// Vertical blend with horizontal cylinder shading (bottles, cups).
Shader Cylinder(Rgba base);

Rgba Shade(Rgba c, float f);
Rgba Hex(const char* rrggbb);

class Painter {
 public:
  explicit Painter(Image& img) : mImg(img) {}
  void Polygon(const std::vector<Pt>& pts, const Shader& shader);
  void Ellipse(float cx, float cy, float rx, float ry, const Shader& shader);
  void Rect(float x0, float y0, float x1, float y1, const Shader& shader, float radius = 0);
  // A shape outlined: the outline colour widened by w, then the fill.
  void OutlinedEllipse(float cx, float cy, float rx, float ry, const Shader& fill, Rgba line, float w);
  void OutlinedRect(float x0, float y0, float x1, float y1, const Shader& fill, Rgba line, float w, float radius = 0);
  void OutlinedPolygon(const std::vector<Pt>& pts, const Shader& fill, Rgba line, float w);
  void Line(Pt a, Pt b, float width, Rgba colour);
  // An elliptic band of the given width centred on the ellipse.
  void Ring(float cx, float cy, float rx, float ry, float width, const Shader& shader);

 private:
  // Covers every pixel of the bounds with the inside test, blending the
  // shader's colour by the covered fraction.
  void Fill(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
            const Shader& shader);
  Image& mImg;
};

// Draws the named scene picture ("study_wall", "desk", "key", ...); false
// for an unknown name.
bool DrawArt(const std::string& what, Image& img);
// The extras' pictures ("valley3", "sketch5", "padlock", ...).
bool DrawExtrasArt(const std::string& what, Image& img);
// The title screen's lights ("moon0".."moon7", "moon_frames", "lamp",
// "lamp_rope", "lamp_bracket", "lighthouse", "searchlight", "guide_caption").
bool DrawMenuArt(const std::string& what, Image& img);
// The puzzle pictures ("carriage_piece1", "close_0", ...); false for an
// unknown name.
bool DrawPuzzleArt(const std::string& what, Painter& painter, float W, float H);
// The workshop's machine puzzles ("register_bg", "clock_piece1", ...).
bool DrawMachineArt(const std::string& what, Image& img);
// The comic cut-scene's pictures (comic_art.cpp); false for another name.
bool DrawComicArt(const std::string& what, Painter& painter, float W, float H);
// The scene effects' pictures ("shadow", "ghost", "lit_window", "bat_sheet").
bool DrawFxArt(const std::string& what, Painter& painter, float W, float H);
// The second group of puzzles, in two halves; false for an unknown name.
bool DrawPuzzleArtA(const std::string& what, Painter& painter, float W, float H);
bool DrawPuzzleArtB(const std::string& what, Painter& painter, float W, float H);
bool DrawPuzzleArtB2(const std::string& what, Painter& painter, float W, float H);

// The bonus chapter's pictures ("bonus_road", "bonus_compass", ...).
bool DrawBonusArt(const std::string& what, Painter& painter, float W, float H);
// The bonus crypt's furnishings and seals, the altar's stones ("crypt_furnished",
// "seal_moon", "altar_rune_mill", ...).
bool DrawCryptArt(const std::string& what, Painter& painter, float W, float H);
// The rotating circles puzzle ("circles_bg", "circles_mid", ...).
bool DrawCirclesArt(const std::string& what, Painter& painter, float W, float H);
// Concentric rings brightening towards the centre of the picture.
void SoftGlow(Painter& p, float W, float H, Rgba c);
// The workshop, the vault and the storeroom, and the machines standing in
// them ("workshop_room", "gate_clock", "slot_machine", ...).
bool DrawRoomArt(const std::string& what, Painter& painter, float W, float H);
// The rune cellar ("bg51_back", "bg51_sign_1", ...).
bool DrawRunesArt(const std::string& what, Painter& painter, float W, float H);

// A table of named pictures: draws the one of that name; false when the
// table has none.
using ArtTable = std::map<std::string, void (*)(Painter&, float W, float H)>;
inline bool DrawFromTable(const ArtTable& table, const std::string& what, Painter& painter, float W, float H) {
  auto it = table.find(what);
  if (it == table.end()) return false;
  it->second(painter, W, H);
  return true;
}
// A toothed wheel filling the picture, in the given metal.
void GearShape(Painter& p, float W, float H, Rgba metal);

}  // namespace imagegen
