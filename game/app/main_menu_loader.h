#pragma once
// Reads one "mainmenu" element of the menu's description into the menu:
// its "pics" (scene pictures, animations on the menu's clock, videos),
// its "objects" (only "scripted_objects": states with entry, click, enter
// and leave handlers) and its "clickzones" (rectangles, or "alpha" zones
// on a menu picture). Each kind is read in that order whatever the
// document order. Main thread only; the element is borrowed.

#include "core/base/str.h"

class TiXmlElement;
class TMainMenu;
class TScriptedObject;

class TMainMenuLoader {
 public:
  TMainMenuLoader(const TiXmlElement* mainmenuElement, TMainMenu* menu);

 private:
  void ReadPics(const TiXmlElement* pics);
  void ReadScriptedObjects(const TiXmlElement* scriptedObjects);
  void ReadClickZones(const TiXmlElement* clickZones);
  LS50::str Localise(const LS50::str& label) const;

  const TiXmlElement* mElement;
  TMainMenu* mMenu;
  LS50::str mPrefix;
};
