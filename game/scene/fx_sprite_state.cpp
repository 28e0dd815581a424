/*
 * Writes a sprite's visibility, layer and draw spec to TinyXML attributes and reads them back.
 * Both directions share one table of matrix keys, so a saved row and column return to the same
 * place. Floats are stored as text with two decimals, so a restored sprite can differ slightly
 * from the saved one.
 */
#include "scene/fx_sprite_state.h"

#include <tinyxml.h>

#include "base/xml_attributes.h"
#include "render/sprite.h"

using LS50::str;

namespace {

const char* const kMatrixKeys[3][3] = {{"x0", "y0", "z0"}, {"x1", "y1", "z1"}, {"x2", "y2", "z2"}};

void SetFloat(TiXmlElement* element, const char* name, float value) {
  // Rounds to two decimals: 0.126 is stored as 0.13.
  element->SetAttribute(name, str::Printf("%.2f", value).c_str());
}

}  // namespace

void SaveSpriteState(TiXmlElement* parent, const LS50::TSprite& sprite) {
  auto* tsprite = new TiXmlElement("tsprite");
  tsprite->SetAttribute("visible", XmlFlag(sprite.IsVisible()));
  tsprite->SetAttribute("layer", sprite.GetLayer());
  auto* spec = new TiXmlElement("drawspec");
  const LS50::TDrawSpec& draw = sprite.mSpec;
  SetFloat(spec, "alpha", draw.alpha);
  SetFloat(spec, "centerx", draw.centre.x);
  SetFloat(spec, "centery", draw.centre.y);
  spec->SetAttribute("blendmode", draw.blendMode);
  // Bit 0 is written first, so flags 5 (bits 0 and 2) becomes "1010"; bits above the fourth are
  // not saved.
  spec->SetAttribute("flags", str::Printf("%d%d%d%d", draw.flags & 1, (draw.flags >> 1) & 1, (draw.flags >> 2) & 1,
                                          (draw.flags >> 3) & 1)
                                  .c_str());
  const LS50::TVec3* rows = draw.matrix.row;
  for (int r = 0; r < 3; ++r) {
    SetFloat(spec, kMatrixKeys[r][0], rows[r].x);
    SetFloat(spec, kMatrixKeys[r][1], rows[r].y);
    SetFloat(spec, kMatrixKeys[r][2], rows[r].z);
  }
  tsprite->LinkEndChild(spec);
  parent->LinkEndChild(tsprite);
}

void ApplySpriteState(const TiXmlElement* tsprite, LS50::TSprite& sprite) {
  if (!tsprite) return;
  sprite.SetVisible(XmlIsOne(tsprite, "visible"));
  sprite.SetLayer(XmlInt(tsprite, "layer"), false);
  const TiXmlElement* spec = tsprite->FirstChildElement("drawspec");
  // Visibility and layer are already applied by this point, even when the spec is absent.
  if (!spec) return;
  LS50::TDrawSpec& draw = sprite.mSpec;
  draw.alpha = XmlFloat(spec, "alpha");
  draw.centre = LS50::TVec2(XmlFloat(spec, "centerx"), XmlFloat(spec, "centery"));
  draw.blendMode = XmlInt(spec, "blendmode");
  // Digits by value: thousands = bit 0 ... units = bit 3.
  const int digits = XmlInt(spec, "flags");
  // Rebuilt from zero, so bits the sprite had before do not survive. With 1010, the thousands
  // digit gives 1 and the tens digit gives 4, which makes 5 again.
  int flags = 0;
  if (digits / 1000 >= 1) flags |= 1;
  if ((digits / 100) % 10) flags |= 2;
  if ((digits / 10) % 10) flags |= 4;
  if (digits % 10) flags |= 8;
  draw.flags = flags;
  for (int r = 0; r < 3; ++r)
    draw.matrix.row[r] = LS50::TVec3(XmlFloat(spec, kMatrixKeys[r][0]), XmlFloat(spec, kMatrixKeys[r][1]),
                                     XmlFloat(spec, kMatrixKeys[r][2]));
}
