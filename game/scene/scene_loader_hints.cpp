// The scene description's own hints and shines.
#include <tinyxml.h>

#include "scene/hint_item.h"
#include "scene/shine_item.h"
#include "scene/pic.h"
#include "scene/scene.h"
#include "scene/scene_loader.h"
#include "base/xml_attributes.h"

using LS50::str;
using LS50::TVec2;

namespace {
// Coordinates are whole numbers read by the integer rules: "12.7" reads as
// 12, "1e2" as 1, text as 0. A damaged huge value is held within the bounds
// of saved coordinates: near int's end it overflows once turned back to int.
float Whole(const TiXmlElement* element, const char* name) {
  return static_cast<float>(XmlIntWithin(element, name, -kSavedCoordinateLimit, kSavedCoordinateLimit));
}
TVec2 WholePoint(const TiXmlElement* element, const char* x, const char* y) {
  return TVec2(Whole(element, x), Whole(element, y));
}
// Anything but the exact text "0" counts as active, so an element without the attribute starts
// switched on.
bool Active(const TiXmlElement* element) { return !(XmlText(element, "active") == "0"); }
}  // namespace

// A hint gets its target from its strategy: a picture's sprite or the fixed point (x, y). The
// strategy and picture name are stored as written even when the picture was not found, so
// mStrategy can say "pic" on a hint that aims at a point.
void TSceneLoader::ReadHints(const TiXmlElement* hints) {
  for (const TiXmlElement* element = hints->FirstChildElement("hint"); element;
       element = element->NextSiblingElement("hint")) {
    auto* hint = new THintItem;
    hint->Init(Active(element), XmlText(element, "name"), XmlText(element, "type"));
    const str strategy = XmlText(element, "strategy");
    const str picName = XmlText(element, "pic");
    const TVec2 point = WholePoint(element, "x", "y");
    TPic* pic = nullptr;
    if (strategy == "pic" || strategy == "pic_center") {
      pic = mScene->FindPic(picName);
      if (!pic)
        LS50::Trace("SceneLoader: hint '" + hint->mName + "' names the missing picture '" + picName +
                    "'; it points at (x, y)");
    }
    // The point is handed over either way: along with the sprite, or as the target itself when the
    // strategy uses no picture or the picture is missing.
    if (pic)
      hint->SetTargetSprite(pic->GetSprite(), strategy == "pic_center", point);
    else
      hint->SetTargetPoint(point);
    if (strategy == "script") {
      // TinyXML's GetText returns null for an element that does not begin with text; such a hint
      // gets an empty script rather than a string built from null.
      const char* text = element->GetText();
      hint->mScript = text ? str(text) : str();
    } else {
      hint->mText = str();
    }
    hint->SetPicture(XmlText(element, "zoom"));
    hint->mStrategy = strategy;
    hint->mPic = picName;
    hint->mRadius = WholePoint(element, "rx", "ry");
    mScene->AddHint(hint);
  }
}

void TSceneLoader::ReadShines(const TiXmlElement* shines) {
  for (const TiXmlElement* element = shines->FirstChildElement("shine"); element;
       element = element->NextSiblingElement("shine")) {
    auto* shine = new TShineItem;
    shine->Init(Active(element), XmlText(element, "name"));
    shine->SetPosition(WholePoint(element, "x", "y"));
    shine->SetZoom(XmlText(element, "zoom"));
    mScene->AddShine(shine);
  }
}
