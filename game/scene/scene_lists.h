#pragma once
// Helpers that a scene and its zoom views share over their picture and
// click-zone lists. Main thread only.

#include <vector>

#include <boost/shared_ptr.hpp>

class TClickZone;
class TPic;
class TiXmlElement;
namespace LS50 {
class TSprite;
}

// Each child element of list loads every picture of its "name".
void LoadPicList(const TiXmlElement* list, const std::vector<TPic*>& pics);
// Each child element of list loads every zone whose id is its "id".
void LoadZoneList(const TiXmlElement* list, const std::vector<TClickZone*>& zones);
// The developer's zone display: sprite zones get an additive copy of their
// picture, rectangle zones a half-transparent red box in an overlay under
// parent; off removes them again.
void ShowZoneOverlay(bool on, const std::vector<TClickZone*>& zones, const boost::shared_ptr<LS50::TSprite>& parent,
                     boost::shared_ptr<LS50::TSprite>* overlay);
