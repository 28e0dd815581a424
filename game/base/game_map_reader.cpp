/*
 * Parses a map file into heap-allocated records and then resolves the play order against them by
 * name. Load walks the top-level nodes in file order and hands each definition to ReadElement,
 * which passes its child sections on to ReadResources and ReadLevels. The reader keeps a pointer
 * to the caller's element vector after Load, so that vector must outlive later FindElement calls.
 */
#include "base/game_map_reader.h"

#include "core/files/xml_document.h"

using LS50::str;

namespace {

str Text(const TiXmlElement* element, const char* name) {
  const char* value = element->Attribute(name);
  return value ? str(value) : str();
}

void ReadResources(const TiXmlElement* resources, tElement* element) {
  for (const TiXmlElement* group = resources->FirstChildElement("resgroup"); group;
       group = group->NextSiblingElement("resgroup")) {
    tRes res;
    res.mName = Text(group, "name");
    // The two flags lean opposite ways on unexpected text: an "unload" of "no" still gives true,
    // while a "load" of "true" gives false.
    res.bUnload = Text(group, "unload") != "0";
    res.bLoad = Text(group, "load") == "1";
    element->mResources.push_back(res);
  }
}

void ReadLevels(const TiXmlElement* levels, tElement* element) {
  element->mStart = Text(levels, "start");
  for (const TiXmlElement* level = levels->FirstChildElement("level"); level;
       level = level->NextSiblingElement("level")) {
    tLevel record;
    record.mName = Text(level, "name");
    record.mFile = Text(level, "file");
    record.bLoad = Text(level, "load") == "1";
    element->mLevels.push_back(record);
  }
}

// One definition; chapters read "resources" and "levels", comics "resources".
tElement* ReadElement(const TiXmlElement* node, const char* type) {
  auto* element = new tElement;
  element->mName = Text(node, "name");
  element->mFile = Text(node, "file");
  element->mType = type;
  // For a movie the child nodes are not looked at, so its start, resources and levels stay empty.
  if (element->mType == "flash") return element;
  for (const TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement()) {
    str tag = child->Value();
    if (tag == "resources") ReadResources(child, element);
    else if (tag == "levels" && element->mType == "chapter") ReadLevels(child, element);
  }
  return element;
}

}  // namespace

TGameMapReader::TGameMapReader() = default;

TGameMapReader::~TGameMapReader() = default;

bool TGameMapReader::Load(const str& fileName, std::vector<tElement*>& elements, std::vector<tElement*>& order) {
  mDocument.reset(new LS50::TiXmlDocument);
  LS50::TiXmlDocument& document = *mDocument;
  if (!document.LoadFile(fileName)) {
    // Told in the log: a missing map leaves the game with nothing to play and no word why.
    LS50::Trace(str("GameMap: cannot read '") + fileName + "'");
    return false;
  }
  mElements = &elements;
  mOrder = &order;
  // Each row holds a block's tag, the tag of its items and the type they get: a "movie" inside
  // "flash" becomes an element of type "flash".
  static const struct {
    const char* block;
    const char* item;
    const char* type;
  } kKinds[] = {{"chapters", "chapter", "chapter"}, {"comics", "comic", "comics"}, {"flash", "movie", "flash"}};
  for (const TiXmlElement* top = document.FirstChildElement(); top; top = top->NextSiblingElement()) {
    str tag = top->Value();
    if (tag == "gamemap") {
      for (const TiXmlElement* block = top->FirstChildElement(); block; block = block->NextSiblingElement()) {
        for (const auto& kind : kKinds) {
          if (str(block->Value()) != kind.block) continue;
          for (const TiXmlElement* item = block->FirstChildElement(kind.item); item;
               item = item->NextSiblingElement(kind.item))
            elements.push_back(ReadElement(item, kind.type));
        }
      }
    } else if (tag == "levelmap") {
      // Names are resolved at once, so a level map standing before the game map finds only
      // elements already in the vector. A null is pushed too, which keeps positions in step with
      // the file.
      for (const TiXmlElement* entry = top->FirstChildElement("element"); entry;
           entry = entry->NextSiblingElement("element"))
        mOrder->push_back(FindElement(Text(entry, "name")));
    }
  }
  return true;
}

tElement* TGameMapReader::FindElement(const str& name) const {
  if (!mElements) return nullptr;
  // The search also covers elements that earlier loads put into the same vector; of duplicate
  // names the earliest wins.
  for (tElement* element : *mElements)
    if (element->mName == name) return element;
  return nullptr;
}
