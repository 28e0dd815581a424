#pragma once
// The draw state of an effect sprite in a saved element: "tsprite"
// (visible, layer) with a child "drawspec" (alpha, centre, blend mode, four
// flag digits, nine matrix values). The FX scene and the FX screen read and
// write it the same way; the blend mode is stored as the engine's own number
// and read back unchanged.

#include <boost/shared_ptr.hpp>

class TiXmlElement;
namespace LS50 {
class TSprite;
}

// Appends a "tsprite" element for sprite to parent.
void SaveSpriteState(TiXmlElement* parent, const LS50::TSprite& sprite);
// Nothing for a null element; a missing "drawspec" leaves the draw spec alone.
void ApplySpriteState(const TiXmlElement* tsprite, LS50::TSprite& sprite);
