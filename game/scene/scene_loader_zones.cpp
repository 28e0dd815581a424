// Click zones of scene descriptions: the scene's "clickzone",
// "ho_clickzone" and "out_clickzone" elements and a zoom window's zones.
#include <tinyxml.h>

#include "scene/card_listener.h"
#include "scene/click_zone.h"
#include "scene/pic.h"
#include "scene/scene.h"
#include "scene/scene_loader.h"
#include "scene/scene_object.h"
#include "scene/zoom.h"
#include "base/xml_attributes.h"
#include "render/sprite.h"

using LS50::str;

namespace {

// Any other type, or none, is treated as a rectangle.
bool IsAlpha(const TiXmlElement* element) { return XmlText(element, "type") == "alpha"; }

LS50::TRect ReadRect(const TiXmlElement* element) {
  return LS50::TRect(XmlInt(element, "x1"), XmlInt(element, "y1"), XmlInt(element, "x2"), XmlInt(element, "y2"));
}

// A green target that belongs to a red object hides its zone's picture.
void ApplyGreenRule(TObject* target, TClickZone* zone, const str& name) {
  // The kind is checked before the cast below, which is valid for green objects alone. A null
  // target is accepted, so callers can pass a failed lookup straight in.
  if (!target || target->mKind != "green") return;
  zone->mGreenObject = name;
  if (static_cast<TGreenObject*>(target)->bRedOwned && zone->mSprite) zone->mSprite->SetVisible(false);
}

}  // namespace

// The zone is not registered here: the caller links it to its target and adds it to the scene or
// the zoom window. Active is a parameter because "ho_clickzone" elements do not take it from their
// attribute.
TClickZone* TSceneLoader::NewZone(const TiXmlElement* element, bool active, const str& name, const TZoneSpec& spec,
                                  bool ho, bool out, const str& sceneName) const {
  // One half of the shape is unused: an alpha zone passes a rectangle of zeros, a rectangular one
  // a null sprite.
  auto* zone = new TClickZone(active, name, XmlText(element, "type"), spec.sprite, spec.rect.left, spec.rect.top,
                              spec.rect.right, spec.rect.bottom, ho, out);
  zone->mTexture = spec.picKey;
  zone->mPicName = XmlText(element, "pic");
  zone->mSceneName = sceneName;
  zone->SetRedObject(XmlText(element, "red_object"), XmlIsOne(element, "hide"));
  zone->mCursorText = Localise(XmlText(element, "cursortext"));
  const str cursor = XmlText(element, "cursor");
  if (cursor.ByteLength() > 0) {
    zone->bHasCursor = true;
    zone->SetCursor(cursor);
  }
  return zone;
}

bool TSceneLoader::SceneZoneSpec(const TiXmlElement* element, bool needPicture, TZoneSpec* spec) const {
  if (!IsAlpha(element)) {
    spec->rect = ReadRect(element);
    spec->picKey = "flyingsausage";
    return true;
  }
  const str picName = XmlText(element, "pic");
  TPic* pic = mScene->FindPic(picName);
  if (!pic) {
    LS50::Trace("SceneLoader: zone '" + XmlText(element, "obj_name") + "' names the missing picture '" + picName +
                (needPicture ? "'; skipped." : "'; it gets an empty shape."));
    if (needPicture) return false;
  }
  // Without its picture an optional zone still gets a sprite, one with no texture, so the zone
  // exists and its object keeps its link.
  spec->sprite = pic ? pic->GetSprite() : LS50::TSprite::Create(0, LS50::TTexturePtr());
  spec->picKey = mScene->GetPicKey(picName);
  return true;
}

// A scene object hides a zoom window of the same name; null when neither exists.
TObject* TSceneLoader::FindTarget(const str& name) const {
  if (TObject* object = mScene->FindObject(name)) return object;
  return mScene->FindZoom(name);
}

// Three passes add the plain zones first, then the "ho" ones, then the "out" ones, however the
// document mixes them. Targets are looked up by name, so objects and zoom windows must already be
// in the scene.
void TSceneLoader::ReadClickZones(const TiXmlElement* clickZones, const str& sceneName) {
  for (const TiXmlElement* element = clickZones->FirstChildElement("clickzone"); element;
       element = element->NextSiblingElement("clickzone")) {
    TZoneSpec spec;
    // The result can be ignored: with needPicture false the call does not fail.
    SceneZoneSpec(element, false, &spec);
    const str name = XmlText(element, "obj_name");
    const bool active = XmlText(element, "active") != "0";
    TClickZone* zone = NewZone(element, active, name, spec, false, false, sceneName);
    TObject* target = FindTarget(name);
    // The object remembers a single zone, so a later element with the same name replaces the link,
    // though both zones stay in the scene.
    if (target) target->mClickZone = zone;
    ApplyGreenRule(target, zone, name);
    mScene->AddClickZone(zone);
    // For "lamp" this looks for "lamp_alt", which is in the scene only if a red object took that
    // twin. It then gets a second zone of the same shape under its own name.
    const str twinName = str::Printf("%s_alt", name.c_str());
    TObject* twin = FindTarget(twinName);
    if (!twin || twin->mKind != "gray") continue;
    TClickZone* second = NewZone(element, active, twinName, spec, false, false, sceneName);
    twin->mClickZone = second;
    mScene->AddClickZone(second);
    zone->bHasTwin = true;
  }
  for (const TiXmlElement* element = clickZones->FirstChildElement("ho_clickzone"); element;
       element = element->NextSiblingElement("ho_clickzone")) {
    const str name = XmlText(element, "obj_name");
    // Done before the shape is checked, so the card listener learns of the zone even when a
    // missing picture makes it skipped.
    TCardListener::Instance()->AddHoZone(sceneName, name);
    TZoneSpec spec;
    if (!SceneZoneSpec(element, true, &spec)) continue;
    // These zones start inactive whatever the element says.
    TClickZone* zone = NewZone(element, false, name, spec, true, false, sceneName);
    if (TObject* target = FindTarget(name)) target->mClickZone = zone;
    mScene->AddClickZone(zone);
    // Read from the finished zone, since the rectangle in the spec is all zeros for an alpha zone.
    mScene->AddHoShine(zone->mRect.left, zone->mRect.top, zone->mRect.right, zone->mRect.bottom, name);
  }
  for (const TiXmlElement* element = clickZones->FirstChildElement("out_clickzone"); element;
       element = element->NextSiblingElement("out_clickzone")) {
    TZoneSpec spec;
    if (!SceneZoneSpec(element, true, &spec)) continue;
    const str name = XmlText(element, "obj_name");
    TClickZone* zone = NewZone(element, XmlText(element, "active") != "0", name, spec, false, true, sceneName);
    if (TObject* target = FindTarget(name)) target->mClickZone = zone;
    mScene->AddClickZone(zone);
  }
}

// Works like the plain scene zones, but pictures come from the zoom window, an alpha zone without
// its picture is skipped, and the zones go to the zoom window instead of the scene.
void TSceneLoader::ReadZoomClickZones(TZoom* zoom, const TiXmlElement* clickZones, const str& sceneName) {
  for (const TiXmlElement* element = clickZones->FirstChildElement("clickzone"); element;
       element = element->NextSiblingElement("clickzone")) {
    TZoneSpec spec;
    const str name = XmlText(element, "obj_name");
    if (IsAlpha(element)) {
      const str picName = XmlText(element, "pic");
      TPic* pic = zoom->FindPic(picName);
      if (!pic) {
        LS50::Trace("SceneLoader: zoom zone '" + name + "' names the missing picture '" + picName + "'; skipped.");
        continue;
      }
      spec.sprite = pic->GetSprite();
      spec.picKey = mScene->GetPicKey(picName);
      // The scene's key is preferred; this particular answer sends the lookup on to the zoom
      // window's own pictures.
      if (spec.picKey == "FlyingSausage") spec.picKey = zoom->GetPicKey(picName);
    } else {
      spec.rect = ReadRect(element);
    }
    TClickZone* zone = NewZone(element, XmlText(element, "active") != "0", name, spec, false, false, sceneName);
    // Only scene objects are looked up here, not zoom windows. The object found is also told which
    // zoom window it lies in and where that window is.
    if (TObject* target = mScene->FindObject(name)) {
      target->mClickZone = zone;
      target->SetZoom(zoom->GetZoomName(), zoom->GetPosition());
      ApplyGreenRule(target, zone, name);
    }
    zoom->AddClickZone(zone);
  }
}
