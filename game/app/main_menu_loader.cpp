/*
 * Fills the menu's scene from one description element, entirely within the constructor: when it
 * returns, the pictures, scripted objects and click zones have been handed to the menu. The order
 * of the passes matters, because a zone looks up its picture and its object by name in the menu
 * and can be tied just to what is already there. Visible and active flags count as on unless their
 * text is exactly 0.
 */
#include "app/main_menu_loader.h"

#include <tinyxml.h>

#include "app/main_menu.h"
#include "core/files/string_table.h"
#include "core/services/platform.h"
#include "scene/click_zone.h"
#include "scene/pic.h"
#include "scene/pic_reader.h"
#include "scene/scripted_object.h"
#include "scene/phased_script.h"
#include "base/xml_attributes.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"

using LS50::str;

namespace {

// The elements of parent's children named group, then their children named tag.
template <class F>
void ForEachIn(const TiXmlElement* parent, const char* group, const char* tag, F f) {
  // Groups may repeat: their items are visited in document order, and a parent without the group
  // makes no calls. The walk continues from the element given to f, so f must not remove it.
  for (const TiXmlElement* outer = parent->FirstChildElement(group); outer; outer = outer->NextSiblingElement(group))
    for (const TiXmlElement* inner = outer->FirstChildElement(tag); inner; inner = inner->NextSiblingElement(tag))
      f(inner);
}

// Handler elements of a menu state and their events; using an item on
// the menu does not exist.
int HandlerEvent(const str& tag) {
  if (tag == "onStateEnter") return 0;
  if (tag == "onMouseClick") return 1;
  if (tag == "onMouseEnter") return 3;
  if (tag == "onMouseLeave") return 4;
  return -1;
}

}  // namespace

TMainMenuLoader::TMainMenuLoader(const TiXmlElement* mainmenuElement, TMainMenu* menu)
    : mElement(mainmenuElement), mMenu(menu), mPrefix("#_") {
  // Without an element or a menu nothing is read, so the readers below use both pointers
  // unchecked.
  if (!mElement || !mMenu) return;
  ReadPics(mElement);
  // Objects sit one level deeper than pictures and zones, so this loop takes the outer level and
  // ForEachIn the other two.
  for (const TiXmlElement* objects = mElement->FirstChildElement("objects"); objects;
       objects = objects->NextSiblingElement("objects"))
    ReadScriptedObjects(objects);
  ReadClickZones(mElement);
}

// A result of ##### counts as a missing text, and a missing table is given the same result, so
// both cases yield the label behind the prefix: play becomes #_play. An empty label stays empty.
str TMainMenuLoader::Localise(const str& label) const {
  if (label.ByteLength() == 0) return str();
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  const str text = strings ? strings->GetString(label) : str("#####");
  return text == "#####" ? mPrefix + label : text;
}

void TMainMenuLoader::ReadPics(const TiXmlElement* parent) {
  ForEachIn(parent, "pics", "pic", [this](const TiXmlElement* pic) {
    const str name = XmlText(pic, "name"), texture = XmlText(pic, "texture"), type = XmlText(pic, "type");
    const int layer = XmlInt(pic, "layer");
    const bool visible = XmlText(pic, "visible") != "0";
    if (type == "particle") {
      // The effect scene comes after the description: nowhere to put one.
      LS50::Trace("MainMenu: particle picture '" + name + "' skipped.");
      // Leaves just this picture; the walk goes on with the next one.
      return;
    }
    TPic* made = nullptr;
    if (type == "video") {
      LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, LS50::TTexturePtr());
      PlaceSprite(sprite, pic);
      made = new TPic(name, sprite, visible);
      made->AttachMovie(XmlText(pic, "file"), XmlIsOne(pic, "play"), XmlIsOne(pic, "loop"),
                        XmlText(pic, "chromakey"), false);
    } else if (XmlIsOne(pic, "ani")) {
      LS50::TAnimatedSpritePtr sprite = NewAnimatedSprite(pic, texture, layer, nullptr);
      // Set before Play below, so a picture that starts at once already runs on the menu's clock.
      sprite->SetClock(mMenu->GetClock());
      made = new TPic(name, sprite, visible);
      made->mTextureKey = texture;
      const str play = XmlText(pic, "play");
      if (play.ByteLength() > 0) made->Play(play);
    } else {
      LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, LS50::TTexturePtr());
      PlaceSprite(sprite, pic);
      made = new TPic(name, sprite, visible);
      made->mTextureKey = texture;
    }
    mMenu->AddPic(made);
  });
}

void TMainMenuLoader::ReadScriptedObjects(const TiXmlElement* objects) {
  ForEachIn(objects, "scripted_objects", "scripted_object", [this](const TiXmlElement* element) {
    mMenu->AddObject(TScriptedObject::Read(
        element, &HandlerEvent, [](TScriptedObjectState* state, int event, const TiXmlElement* handler) {
          // The handler element is itself parsed as a script, then its nested ones are added under
          // the same event: an onMouseClick with two phased_script children makes three AddScript
          // calls with event 1.
          state->AddScript(event, TPhasedScript::Parse(handler));
          for (const TiXmlElement* phased = handler->FirstChildElement("phased_script"); phased;
               phased = phased->NextSiblingElement("phased_script"))
            state->AddScript(event, TPhasedScript::Parse(phased));
        }));
  });
}

void TMainMenuLoader::ReadClickZones(const TiXmlElement* parent) {
  ForEachIn(parent, "clickzones", "clickzone", [this](const TiXmlElement* element) {
    const str name = XmlText(element, "obj_name"), picName = XmlText(element, "pic");
    const bool active = XmlText(element, "active") != "0";
    LS50::TSpritePtr sprite;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Zones of any type but alpha keep this fixed key and a null sprite; alpha zones replace both
    // and leave the rectangle at zero.
    str picKey = "flyingsausage";
    if (XmlText(element, "type") == "alpha") {
      // A zone on a picture the menu lacks takes no clicks: an empty sprite.
      TPic* pic = mMenu->FindPic(picName);
      sprite = pic ? pic->GetSprite() : LS50::TSprite::Create(0, LS50::TTexturePtr());
      picKey = mMenu->GetPicKey(picName);
    } else {
      x1 = XmlInt(element, "x1"), y1 = XmlInt(element, "y1"), x2 = XmlInt(element, "x2"), y2 = XmlInt(element, "y2");
    }
    auto* zone = new TClickZone(active, name, XmlText(element, "type"), sprite, x1, y1, x2, y2, false, false);
    zone->mTexture = picKey;
    zone->mPicName = picName;
    zone->mCursorText = Localise(XmlText(element, "cursortext"));
    const str cursor = XmlText(element, "cursor");
    if (cursor.ByteLength() > 0) {
      zone->bHasCursor = true;
      zone->SetCursor(cursor);
    }
    // The object gets a plain pointer to a zone the menu owns. A zone whose name matches no object
    // is still added.
    if (TObject* object = mMenu->FindObject(name)) object->mClickZone = zone;
    mMenu->AddClickZone(zone);
  });
}
