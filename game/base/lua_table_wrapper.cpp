/*
 * Stores a tree of named values and converts it to and from XML and into Lua source. Writes by key
 * go through Put and lookups through Place, which both rely on the children being sorted by name.
 * Each parent owns its children, so replacing or clearing them frees whole subtrees. Saving,
 * loading, cloning and Lua text all recurse through the tree, with Save and SaveXml calling each
 * other for nested tables.
 */
#include "base/lua_table_wrapper.h"

#include "base/lua_literal.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// Numbers of a saved tree are the scripts' timers, counters and positions:
// an int past its range reads as its nearest end, a real that is not finite
// as 0.
int SavedInt(const char* value) { return value ? LS50::str(value).ToInt() : 0; }
// Text without a leading number reads as 0, and so does "1e999", which strtod turns into infinity.
double SavedReal(const char* value) {
  const double number = value ? std::strtod(value, nullptr) : 0.0;
  return std::isfinite(number) ? number : 0.0;
}
}  // namespace

using LS50::str;

// Recurses through every level, so the copy shares no node with the source and either may be
// changed or deleted alone.
TLuaTableWrapper* TLuaTableWrapper::Clone() const {
  auto* copy = new TLuaTableWrapper;
  copy->mKind = mKind;
  copy->mName = mName;
  copy->mText = mText;
  copy->mNumber = mNumber;
  for (const auto& child : mChildren)
    copy->mChildren.emplace_back(child.first, std::unique_ptr<TLuaTableWrapper>(child.second->Clone()));
  return copy;
}

void TLuaTableWrapper::CopyChildrenFrom(const TLuaTableWrapper& other) {
  // From itself it would clear the children it is about to copy.
  if (&other == this) return;
  // Only the children are exchanged; this node keeps its own name. A leaf as the source has no
  // children and leaves an empty table here.
  mChildren.clear();
  mKind = kTable;
  for (const auto& child : other.mChildren)
    mChildren.emplace_back(child.first, std::unique_ptr<TLuaTableWrapper>(child.second->Clone()));
}

TLuaTableWrapper::TChildren::const_iterator TLuaTableWrapper::Place(const str& key) const {
  // A binary search, correct only while the children stay sorted; code that adds a child must
  // insert it at this place.
  return std::lower_bound(mChildren.begin(), mChildren.end(), key,
                          [](const auto& child, const str& name) { return child.first < name; });
}

TLuaTableWrapper* TLuaTableWrapper::Put(const str& key, std::unique_ptr<TLuaTableWrapper> node) {
  // The name is held twice: lookups compare the key in the pair, while saving and Lua text use the
  // node's own mName. Setting it here makes the two agree.
  node->mName = key;
  // Taken before the move below, which leaves node empty.
  TLuaTableWrapper* raw = node.get();
  // Kept sorted by name, so saves and Lua text list children in one order.
  auto place = mChildren.begin() + (Place(key) - mChildren.cbegin());
  // Replacing frees the old child and its subtree, so pointers got earlier from GetChild or
  // FindChild for this key no longer hold. An insertion moves only the owning pointers, and other
  // nodes stay at their addresses.
  if (place != mChildren.end() && place->first == key)
    place->second = std::move(node);
  else
    mChildren.emplace(place, key, std::move(node));
  return raw;
}

void TLuaTableWrapper::SetStr(const str& key, const str& value) { Put(key, std::make_unique<TLuaTableWrapper>(value)); }

void TLuaTableWrapper::SetReal(const str& key, double value) {
  // Filled field by field because the constructor for reals takes a float: 16777217 would be
  // rounded to 16777216 on the way.
  auto node = std::make_unique<TLuaTableWrapper>();
  node->mKind = kReal;
  node->mNumber = value;
  Put(key, std::move(node));
}

void TLuaTableWrapper::SetInt(const str& key, int value) { Put(key, std::make_unique<TLuaTableWrapper>(value)); }

void TLuaTableWrapper::SetChild(const str& key, TLuaTableWrapper* child) {
  // Mends a crash: a null child would be named and attached as a node.
  if (child) Put(key, std::unique_ptr<TLuaTableWrapper>(child));
}

TLuaTableWrapper* TLuaTableWrapper::GetChild(const str& key) {
  auto place = Place(key);
  // An existing child is returned whatever its kind, so the caller may get a leaf here.
  if (place != mChildren.end() && place->first == key) return place->second.get();
  return Put(key, std::make_unique<TLuaTableWrapper>());
}

const TLuaTableWrapper* TLuaTableWrapper::FindChild(const str& key) const {
  auto place = Place(key);
  return place != mChildren.end() && place->first == key ? place->second.get() : nullptr;
}

const TLuaTableWrapper* TLuaTableWrapper::FindNumber(const str& key) const {
  // Reals and integers share mNumber, so number reads accept either kind; numeric text counts as
  // absent here, unlike in GetBool.
  const TLuaTableWrapper* child = FindChild(key);
  return child && (child->mKind == kReal || child->mKind == kInt) ? child : nullptr;
}

str TLuaTableWrapper::GetStr(const str& key, const str& defaultValue) const {
  const TLuaTableWrapper* child = FindChild(key);
  return child && child->mKind == kString ? child->mText : defaultValue;
}

float TLuaTableWrapper::GetReal(const str& key, float defaultValue) const {
  const TLuaTableWrapper* child = FindNumber(key);
  return child ? static_cast<float>(child->mNumber) : defaultValue;
}

double TLuaTableWrapper::GetDouble(const str& key, double defaultValue) const {
  const TLuaTableWrapper* child = FindNumber(key);
  return child ? child->mNumber : defaultValue;
}

int TLuaTableWrapper::GetInt(const str& key, int defaultValue) const {
  const TLuaTableWrapper* child = FindNumber(key);
  // NaN would pass both range tests below and reach the cast, so it is turned away here together
  // with the infinities.
  if (!child || !std::isfinite(child->mNumber)) return defaultValue;
  // Out-of-range values would make the conversion undefined.
  if (child->mNumber >= 2147483647.0) return 2147483647;
  // Written as a subtraction because 2147483648 does not fit an int before the minus is applied.
  if (child->mNumber <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(child->mNumber);
}

bool TLuaTableWrapper::GetBool(const str& key, bool defaultValue) const {
  const TLuaTableWrapper* child = FindChild(key);
  if (!child) return defaultValue;
  if (child->mKind == kReal || child->mKind == kInt) return child->mNumber != 0;
  if (child->mKind == kString) {
    if (child->mText == "true") return true;
    if (child->mText == "false") return false;
    char* end = nullptr;
    double value = std::strtod(child->mText.c_str(), &end);
    // strtod leaves end at the start when it reads no number. So "0.0" gives false, "12abc" gives
    // true, and "yes" or "True" falls through to the default.
    if (end != child->mText.c_str()) return value != 0;
  }
  return defaultValue;
}

TiXmlElement* TLuaTableWrapper::Save(TiXmlElement* parent) const {
  // Nested tables pass through here as well, so an empty one leaves no trace in the save and is
  // absent after loading.
  if (!parent || mKind != kTable || mChildren.empty()) return nullptr;
  auto* table = new TiXmlElement("table");
  table->SetAttribute("name", mName.c_str());
  for (const auto& child : mChildren) child.second->SaveXml(table);
  // The parent element owns the table from here on; the returned pointer is only for further use
  // by the caller.
  parent->LinkEndChild(table);
  return table;
}

void TLuaTableWrapper::Load(const TiXmlElement* element) {
  if (!element) return;
  for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const char* name = child->Attribute("name");
    // A missing name becomes the empty key. Elements with equal names replace one another through
    // Put, so the last one in the file stays.
    str key = name ? name : "";
    const char* value = child->Attribute("value");
    str tag = child->Value();
    if (tag == "table") {
      auto node = std::make_unique<TLuaTableWrapper>();
      // The nested call reads only the children; the table's own name comes from the key given to
      // Put.
      node->Load(child);
      Put(key, std::move(node));
    } else if (tag == "str") {
      SetStr(key, value ? value : "");
    } else if (tag == "real") {
      SetReal(key, SavedReal(value));
    } else if (tag == "int") {
      SetInt(key, SavedInt(value));
    }
  }
}

void TLuaTableWrapper::SaveXml(TiXmlElement* parent) const {
  if (!parent) return;
  if (mKind == kTable) {
    Save(parent);
    return;
  }
  // Reals are written with six decimals, so 0.1234567 is saved as 0.123457. The cast for integers
  // cannot overflow, since nodes of that kind are made only from int values.
  auto* leaf = new TiXmlElement(mKind == kStr ? "str" : mKind == kReal ? "real" : "int");
  if (mKind == kStr)
    leaf->SetAttribute("value", mText.c_str());
  else if (mKind == kReal)
    leaf->SetAttribute("value", str::Printf("%f", mNumber).c_str());
  else
    leaf->SetAttribute("value", str::Printf("%d", static_cast<int>(mNumber)).c_str());
  leaf->SetAttribute("name", mName.c_str());
  parent->LinkEndChild(leaf);
}

bool TLuaTableWrapper::LoadXml(const TiXmlElement* element) {
  if (!element) return false;
  const char* name = element->Attribute("name");
  mName = name ? name : "";
  const char* value = element->Attribute("value");
  const str tag = element->Value();
  if (tag == "str") {
    mKind = kStr;
    mText = value ? value : "";
  } else if (tag == "real") {
    mKind = kReal;
    mNumber = SavedReal(value);
  } else if (tag == "int") {
    mKind = kInt;
    mNumber = SavedInt(value);
  } else if (tag == "table") {
    Load(element);
  }
  // An unknown tag also ends here: the node has taken the element's name but keeps its kind and
  // value.
  return true;
}

namespace {

bool IsIdentifier(const str& name) {
  const char* text = name.c_str();
  // The cast matters because isalpha and isalnum are undefined for negative values, which bytes of
  // UTF-8 text are where char is signed.
  if (!*text || !(std::isalpha(static_cast<unsigned char>(*text)) || *text == '_')) return false;
  for (; *text; ++text)
    if (!(std::isalnum(static_cast<unsigned char>(*text)) || *text == '_')) return false;
  return true;
}

std::string Quote(const char* text) { return LuaStringLiteral(text); }

}  // namespace

str TLuaTableWrapper::ToLuaText() const {
  std::string text;
  // Saturated, not atoi: a name past int's range ("4294967296") is undefined there and read as 0 by glibc.
  if (mName.ToInt() == 0)
    text = (IsIdentifier(mName) ? std::string(mName.c_str()) : "[" + Quote(mName.c_str()) + "]") + " = ";
  // A table "t" holding the text "x" under "1" and the integer 5 under "hp" becomes t = {'x',hp =
  // 5}: the item named "1" is written bare and takes its index from its position.
  switch (mKind) {
    case kReal: text += str::Printf("%f", mNumber).c_str(); break;
    case kInt: text += str::Printf("%d", static_cast<int>(mNumber)).c_str(); break;
    case kStr: text += Quote(mText.c_str()); break;
    case kTable: {
      text += "{";
      for (size_t i = 0; i < mChildren.size(); ++i) {
        if (i) text += ",";
        // Each child writes its own name prefix, so the table adds only braces and commas.
        text += mChildren[i].second->ToLuaText().c_str();
      }
      text += "}";
      break;
    }
  }
  return str(text.c_str());
}
