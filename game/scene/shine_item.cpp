/*
 * Sets up a shine and saves what can change in play, the active flag and the delay; position and
 * zoom come from setup.
 */
#include "scene/shine_item.h"

#include <tinyxml.h>

#include "base/xml_attributes.h"

using LS50::str;

void TShineItem::Init(bool active, const str& name) {
  mActive = active;
  mName = name;
}

void TShineItem::SetZoom(const str& zoomName) {
  // An empty name changes nothing, so it cannot take a shine out of its zoom view.
  if (zoomName.ByteLength() == 0) return;
  bInZoom = true;
  mZoomName = zoomName;
}

void TShineItem::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("shine");
  element->SetAttribute("name", mName.c_str());
  element->SetAttribute("mActive", XmlFlag(mActive));
  element->SetAttribute("mDelayTime", str::Printf("%f", mDelayTime).c_str());
  parent->LinkEndChild(element);
}

void TShineItem::Load(const TiXmlElement* element) {
  mActive = XmlIsOne(element, "mActive");
  mDelayTime = XmlFloat(element, "mDelayTime");
}
