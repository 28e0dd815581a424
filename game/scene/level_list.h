#pragma once
// What the hint and shine databases share: lists of named records (levels
// of scenes, items of a card) searched, removed, saved and loaded by name.

#include <algorithm>
#include <vector>

#include <tinyxml.h>

#include "core/base/str.h"
#include "base/xml_attributes.h"

// Every child element of the parent's first listTag child.
template <class Each>
void ForEachListed(const TiXmlElement* parent, const char* listTag, Each each) {
  const TiXmlElement* list = parent ? parent->FirstChildElement(listTag) : nullptr;
  for (const TiXmlElement* child = list ? list->FirstChildElement() : nullptr; child;
       child = child->NextSiblingElement())
    each(child);
}

// The saved element loads every record of its name (nameAttribute).
template <class T>
void LoadByName(const TiXmlElement* saved, const char* nameAttribute, const std::vector<T*>& records) {
  const LS50::str name = XmlText(saved, nameAttribute);
  for (T* record : records)
    if (record->mName == name) record->Load(saved);
}

// The first item of that name gets the flag; false when none has the name.
template <class T>
bool SetFirstActive(const std::vector<T*>& items, const LS50::str& name, bool active) {
  for (T* item : items)
    if (item->mName == name) {
      item->mActive = active;
      return true;
    }
  return false;
}

// Stops at the first level for which f is true.
template <class L, class F>
void UntilFirst(const std::vector<L*>& levels, F f) {
  for (L* level : levels)
    if (f(level)) return;
}

// Deletes every level of that name; a current level among them is
// forgotten with one log line (who: the database's name).
template <class L>
void RemoveLevels(std::vector<L*>* levels, L** current, const LS50::str& name, const char* who) {
  auto gone = std::stable_partition(levels->begin(), levels->end(), [&name](const L* l) { return !(l->mName == name); });
  for (auto it = gone; it != levels->end(); ++it) {
    if (*it == *current) {
      LS50::Trace(LS50::str(who) + ": the current level '" + name + "' was removed");
      *current = nullptr;
    }
    delete *it;
  }
  levels->erase(gone, levels->end());
}

template <class L>
TiXmlElement* SaveLevels(const std::vector<L*>& levels, const char* tag, TiXmlElement* parent) {
  auto* element = new TiXmlElement(tag);
  for (const L* level : levels) level->Save(element);
  if (parent) parent->LinkEndChild(element);
  return element;
}

template <class L>
void LoadLevels(const std::vector<L*>& levels, const TiXmlElement* element) {
  for (const TiXmlElement* saved = element ? element->FirstChildElement() : nullptr; saved;
       saved = saved->NextSiblingElement())
    LoadByName(saved, "name", levels);
}
