// The scene's element of the saved game.
#include <algorithm>

#include <tinyxml.h>

#include "scene/fx_scene.h"
#include "scene/click_zone.h"
#include "scene/pic.h"
#include "scene/scene.h"
#include "scene/scene_lists.h"
#include "scene/scripted_object.h"
#include "scene/zoom.h"
#include "base/xml_attributes.h"

using LS50::str;

namespace {
// Rounds to two decimals, so a saved scale of 0.333 comes back as 0.33. Anything that needs finer
// steps than 0.01 must not be written through this.
str Fixed(float value) { return str::Printf("%.2f", value); }

// Writes the list element even when there are no names to put in it. Elements passed to
// LinkEndChild belong to their parent from then on, so nothing is deleted here.
void SaveNames(TiXmlElement* parent, const char* listTag, const char* itemTag, const std::vector<str>& names) {
  auto* list = new TiXmlElement(listTag);
  for (const str& name : names) {
    if (name.ByteLength() == 0) continue;
    auto* item = new TiXmlElement(itemTag);
    item->SetAttribute("name", name.c_str());
    list->LinkEndChild(item);
  }
  parent->LinkEndChild(list);
}

// Merges into the vector instead of replacing it: names already there keep their place and
// duplicates are skipped. With key and coin present, a saved list of coin and lamp gives key,
// coin, lamp. A null list changes nothing.
void LoadNames(const TiXmlElement* list, const char* itemTag, std::vector<str>* names) {
  for (const TiXmlElement* item = list ? list->FirstChildElement(itemTag) : nullptr; item;
       item = item->NextSiblingElement(itemTag)) {
    const str name = XmlText(item, "name");
    if (std::find(names->begin(), names->end(), name) == names->end()) names->push_back(name);
  }
}
}  // namespace

// With a parent, the new element belongs to the parent and the returned pointer is only for
// further use; with a null parent the caller has to delete it. TScene::Save follows the same rule.
TiXmlElement* THoShines::Save(TiXmlElement* parent) const {
  auto* shine = new TiXmlElement("hoshine");
  shine->SetAttribute("name", name.c_str());
  shine->SetAttribute("active", XmlFlag(active));
  shine->SetAttribute("played", XmlFlag(played));
  shine->SetAttribute("rectx1", x1);
  shine->SetAttribute("rectx2", x2);
  shine->SetAttribute("recty1", y1);
  shine->SetAttribute("recty2", y2);
  if (parent) parent->LinkEndChild(shine);
  return shine;
}

// The name is not read back, because TScene::Load has already used it to pick this sparkle.
void THoShines::Load(const TiXmlElement* element) {
  if (!element) return;
  active = XmlIsOne(element, "active");
  played = XmlIsOne(element, "played");
  // Bounded: the sparkle is placed at half the sum of two of them, which
  // huge saved values would overflow.
  x1 = XmlIntWithin(element, "rectx1", -kSavedCoordinateLimit, kSavedCoordinateLimit);
  x2 = XmlIntWithin(element, "rectx2", -kSavedCoordinateLimit, kSavedCoordinateLimit);
  y1 = XmlIntWithin(element, "recty1", -kSavedCoordinateLimit, kSavedCoordinateLimit);
  y2 = XmlIntWithin(element, "recty2", -kSavedCoordinateLimit, kSavedCoordinateLimit);
}

// Builds one element with a separate child for each kind of content. Load looks each child up by
// its tag, so their order here is free, but a tag or attribute renamed on one side must be renamed
// on the other, and older saves would then lose that part.
TiXmlElement* TScene::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("scene");
  element->SetAttribute("name", mName.c_str());
  element->SetAttribute("pics", XmlFlag(bPicsInUse));
  element->SetAttribute("ho", XmlFlag(bHoScene));
  element->SetAttribute("PScene", mParentScene.c_str());
  element->SetAttribute("activated", XmlFlag(bPivotActive));
  element->SetAttribute("comics_on", XmlFlag(bComicsOn));
  // Scale and centre are written only for an active pivot; Load uses them under the same flag, so
  // an absent value is never applied.
  if (bPivotActive) {
    element->SetAttribute("scale", Fixed(mScale).c_str());
    element->SetAttribute("fullpapa_centerx", Fixed(mPivotCentre.x).c_str());
    element->SetAttribute("fullpapa_centery", Fixed(mPivotCentre.y).c_str());
  }
  auto* shines = new TiXmlElement("hoshines");
  for (const THoShines* sparkle : mSparkles) sparkle->Save(shines);
  element->LinkEndChild(shines);
  auto* pics = new TiXmlElement("piclist");
  for (const TPic* pic : mPics) pic->Save(pics);
  element->LinkEndChild(pics);
  auto* scripted = new TiXmlElement("scriptedobjects");
  // Only scripted objects are saved from this list. The kind test also guards the cast: mObjects
  // holds base pointers, and a gray or green object treated as a TScriptedObject would be read as
  // the wrong type.
  for (const TObject* object : mObjects)
    if (object->mKind == "scripted") static_cast<const TScriptedObject*>(object)->Save(scripted);
  element->LinkEndChild(scripted);
  auto* zones = new TiXmlElement("clickzonelist");
  for (const TClickZone* zone : mClickZones) zone->Save(zones);
  element->LinkEndChild(zones);
  auto* zooms = new TiXmlElement("zoomlist");
  for (const TZoom* zoom : mZooms) zoom->Save(zooms);
  element->LinkEndChild(zooms);
  // Has to come before the effects are saved, or this particle would still be among them. The
  // method is const, yet the call acts on the live effect scene, not on a copy.
  mFXScene->RemoveParticle("ho_end");
  mFXScene->Save(element);
  SaveNames(element, "itemslist", "item", mCollectedItems);
  SaveNames(element, "neededitemslist", "neededitem", mNeededItems);
  if (parent) parent->LinkEndChild(element);
  return element;
}

// Restores state into a scene that already has its pictures, objects, zones, zooms and sparkles.
// The scripted objects, zooms and sparkles are matched by name and none is created here, so a
// saved entry whose name no longer exists is passed over.
void TScene::Load(const TiXmlElement* element) {
  if (!element) return;
  bLoadedFromSave = true;
  bPicsInUse = XmlIsOne(element, "pics");
  bHoScene = XmlIsOne(element, "ho");
  bComicsOn = XmlIsOne(element, "comics_on");
  mParentScene = XmlText(element, "PScene");
  const float scale = XmlFloat(element, "scale");
  // The pivot is set up first and the scale applied to it afterwards, the same three values that
  // Save writes under this flag.
  if (XmlIsOne(element, "activated")) {
    CreateScalePivot(XmlFloat(element, "fullpapa_centerx"), XmlFloat(element, "fullpapa_centery"));
    SetScale(scale);
  }
  LoadPicList(element->FirstChildElement("piclist"), mPics);
  const TiXmlElement* scripted = element->FirstChildElement("scriptedobjects");
  for (const TiXmlElement* saved = scripted ? scripted->FirstChildElement() : nullptr; saved;
       saved = saved->NextSiblingElement()) {
    const str name = XmlText(saved, "name");
    // The search does not stop at the first match, so every scripted object of that name takes the
    // saved state. The kind is tested before the cast for the same reason as in Save.
    for (TObject* object : mObjects)
      if (object->mKind == "scripted" && object->mName == name) static_cast<TScriptedObject*>(object)->Load(saved);
  }
  LoadZoneList(element->FirstChildElement("clickzonelist"), mClickZones);
  const TiXmlElement* zooms = element->FirstChildElement("zoomlist");
  for (const TiXmlElement* saved = zooms ? zooms->FirstChildElement() : nullptr; saved;
       saved = saved->NextSiblingElement()) {
    const str name = XmlText(saved, "name");
    for (TZoom* zoom : mZooms)
      if (zoom->GetZoomName() == name) zoom->Load(saved);
  }
  const TiXmlElement* shines = element->FirstChildElement("hoshines");
  for (const TiXmlElement* saved = shines ? shines->FirstChildElement() : nullptr; saved;
       saved = saved->NextSiblingElement()) {
    const str name = XmlText(saved, "name");
    for (THoShines* sparkle : mSparkles)
      if (sparkle->name == name) sparkle->Load(saved);
  }
  if (const TiXmlElement* fx = element->FirstChildElement("fx_scene")) mFXScene->Load(fx);
  LoadNames(element->FirstChildElement("itemslist"), "item", &mCollectedItems);
  LoadNames(element->FirstChildElement("neededitemslist"), "neededitem", &mNeededItems);
}
