/*
 * Counts holds per named reason, so overlapping holds on one reason last until all are taken off.
 * AddBlock and RemoveBlock change the counts, and Save and Load carry them through XML. A reason
 * that drops to 0 stays in the map, so it is still saved and can still be loaded.
 */
#include "base/block_system.h"

#include <tinyxml.h>

#include <algorithm>

#include "base/xml_attributes.h"

// These are built at run time during start-up, so constructors of static objects in other files
// must not rely on them.
const LS50::str kSceneChanging = "kSceneChanging";
const LS50::str kHintButton = "kHintButton";
const LS50::str kItemPicking = "kItemPicking";
const LS50::str kInventory = "kInventory";
const LS50::str kPauseMenu = "kPauseMenu";

void TBlockSystem::AddBlock(const LS50::str& reason, int amount) { mCounts[reason] += amount; }

void TBlockSystem::RemoveBlock(const LS50::str& reason, int amount) {
  auto it = mCounts.find(reason);
  if (it == mCounts.end()) return;
  // Removing 3 from a count of 2 gives 0, not -1.
  it->second = it->second > amount ? it->second - amount : 0;
}

int TBlockSystem::GetBlockCount(const LS50::str& reason) const {
  auto it = mCounts.find(reason);
  return it == mCounts.end() ? 0 : it->second;
}

TiXmlElement* TBlockSystem::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("blocksystem");
  for (const auto& entry : mCounts) {
    auto* block = new TiXmlElement("block");
    block->SetAttribute("name", entry.first.c_str());
    block->SetAttribute("amount", LS50::str::Printf("%d", entry.second).c_str());
    // The parent element takes ownership of the linked child.
    element->LinkEndChild(block);
  }
  if (parent) parent->LinkEndChild(element);
  return element;
}

void TBlockSystem::Load(const TiXmlElement* element) {
  if (!element) return;
  // Reasons the file does not mention keep their present count.
  for (const TiXmlElement* block = element->FirstChildElement(); block; block = block->NextSiblingElement()) {
    const char* name = block->Attribute("name");
    if (!name) continue;
    auto known = mCounts.find(name);
    if (known == mCounts.end()) continue;
    const char* amount = block->Attribute("amount");
    // A negative count from a damaged file holds nothing; a huge one is
    // bounded so that the next block taken does not wrap it.
    known->second = std::clamp(amount ? LS50::str(amount).ToInt() : 0, 0, kSavedCountLimit);
  }
}
