/*
 * Reads the puzzle help pages from XML into a list of records and finds them by name. The single
 * instance loads itself on first use, and lookups then work on memory alone. Pointers from Find
 * lead into that list, so they hold only until the next Load or Destroy.
 */
#include "gui/puzzle_help_db.h"

#include "core/files/xml_document.h"
#include "base/xml_attributes.h"

TPuzzleHelpDB* TPuzzleHelpDB::sInstance = nullptr;

TPuzzleHelpDB* TPuzzleHelpDB::Instance() {
  if (!sInstance) {
    sInstance = new TPuzzleHelpDB;
    sInstance->Load("puzzles.xml");
  }
  return sInstance;
}

void TPuzzleHelpDB::Destroy() {
  // Deleting a null instance does nothing, so a repeated call is harmless; a later Instance()
  // reads the file again.
  delete sInstance;
  sInstance = nullptr;
}

namespace {

int XmlUnsigned(const TiXmlElement* element, const char* name) { return int(XmlText(element, name).ToULong(0, 10)); }

}  // namespace

void TPuzzleHelpDB::Load(const LS50::str& fileName) {
  // Clearing comes before reading, so a failed load leaves no records instead of the old ones.
  mRecords.clear();
  LS50::TiXmlDocument document;
  if (!document.LoadFile(fileName)) {
    LS50::Trace(LS50::str("PuzzleHelp: cannot read '") + fileName + "'; no puzzle has help");
    return;
  }
  const TiXmlElement* puzzles = document.FirstChildElement("puzzles");
  if (!puzzles) return;
  for (const TiXmlElement* p = puzzles->FirstChildElement("puzzle"); p; p = p->NextSiblingElement("puzzle")) {
    sHelp help;
    help.name = XmlText(p, "name");
    // A puzzle without "images" or "texts" is still recorded, with that list empty.
    if (const TiXmlElement* images = p->FirstChildElement("images"))
      for (const TiXmlElement* i = images->FirstChildElement("image"); i; i = i->NextSiblingElement("image"))
        help.images.push_back({XmlText(i, "name"), XmlFloat(i, "x"), XmlFloat(i, "y")});
    if (const TiXmlElement* texts = p->FirstChildElement("texts"))
      for (const TiXmlElement* t = texts->FirstChildElement("text"); t; t = t->NextSiblingElement("text")) {
        sHelpText text;
        text.name = XmlText(t, "name");
        text.font = XmlText(t, "font");
        text.size = XmlUnsigned(t, "size");
        text.x = XmlFloat(t, "x");
        text.y = XmlFloat(t, "y");
        text.width = XmlUnsigned(t, "width");
        text.height = XmlUnsigned(t, "height");
        text.color = XmlText(t, "color");
        help.texts.push_back(text);
      }
    mRecords.push_back(help);
  }
}

const sHelp* TPuzzleHelpDB::Find(const LS50::str& name) const {
  // Records keep file order, so of two with the same name the earlier one is found.
  for (const sHelp& help : mRecords)
    if (help.name == name) return &help;
  return nullptr;
}
