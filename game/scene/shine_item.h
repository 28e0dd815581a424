#pragma once
// One shine: a named point of a scene or of one of its zoom views where the
// scene twinkles now and then, with the flags scripts switch during play.

#include "core/base/str.h"
#include "core/base/vec.h"

class TiXmlElement;

class TShineItem {
 public:
  void Init(bool active, const LS50::str& name);
  void SetPosition(const LS50::TVec2& point) { mPosition = point; }
  // A non-empty name puts the shine inside that zoom view.
  void SetZoom(const LS50::str& zoomName);
  const LS50::TVec2& GetPosition() const { return mPosition; }

  void Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  LS50::str mName;
  bool mActive = false;
  LS50::TVec2 mPosition{0, 0};
  bool bInZoom = false;
  LS50::str mZoomName;
  float mDelayTime = 10.0f;
};
