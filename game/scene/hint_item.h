#pragma once
// One hint: where to lead the player (a point, or a point relative to a
// sprite that may move) and the flags scripts switch during play.

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/base/vec.h"

class TiXmlElement;
namespace LS50 {
class TSprite;
}

class THintItem {
 public:
  // type: "butterfly" when empty.
  void Init(bool active, const LS50::str& name, const LS50::str& type);
  void SetTargetPoint(const LS50::TVec2& point);
  void SetTargetSprite(const boost::shared_ptr<LS50::TSprite>& sprite, bool centre, const LS50::TVec2& point);
  // A non-empty name puts the hint inside that zoom view.
  void SetPicture(const LS50::str& zoomName);
  // The sprite's current position plus the point (or half its texture with
  // the centre flag), so the target follows the sprite.
  LS50::TVec2 GetTargetPosition() const;

  void Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  LS50::str mName;
  LS50::str mType;
  LS50::str mPic;
  LS50::str mStrategy = "look flags";
  LS50::str mText;
  LS50::str mScript;
  bool mActive = false;
  LS50::TVec2 mPoint{0, 0};
  LS50::TVec2 mRadius{0, 0};
  bool bTargetSprite = false;
  bool bCentre = false;
  boost::shared_ptr<LS50::TSprite> mSprite;
  bool bInZoom = false;
  LS50::str mZoomName;
};
