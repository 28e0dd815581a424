#pragma once
// A tree of named values that game code builds, hands to scripts and saves
// with the game: every node is a table, a text, a real or an integer. Task
// parameters are such trees (keys are text; positional Lua elements arrive
// under "1", "2", ...). Main thread only. The header does not include Lua;
// the copy from a Lua table lives in lua_table_wrapper_lua.cpp.

#include <memory>
#include <utility>
#include <vector>

#include "core/base/str.h"

class TiXmlElement;
namespace LS50 {
class TLuaTable;
}

class TLuaTableWrapper {
 public:
  enum EKind { kInt = 0, kReal = 1, kStr = 2, kString = kStr, kTable = 4 };

  TLuaTableWrapper() = default;
  // Leaves: an int, a real and a text.
  explicit TLuaTableWrapper(int value) : mNumber(value), mKind(kInt) {}
  explicit TLuaTableWrapper(float value) : mNumber(value), mKind(kReal) {}
  explicit TLuaTableWrapper(const LS50::str& value) : mText(value), mKind(kStr) {}
  ~TLuaTableWrapper() = default;
  TLuaTableWrapper(const TLuaTableWrapper&) = delete;
  TLuaTableWrapper& operator=(const TLuaTableWrapper&) = delete;

  // A new owned tree copied from a Lua table (sub-tables recursively;
  // numbers, and strings that read as numbers, as reals; other strings as
  // strings; booleans and other values left out); null or a value that is no
  // table gives an empty table. Never null.
  static TLuaTableWrapper* CreateFromLuaTable(const LS50::TLuaTable* table);
  // A deep copy (the caller owns it).
  TLuaTableWrapper* Clone() const;
  // Replaces the own children by deep copies of other's; the node becomes a table.
  void CopyChildrenFrom(const TLuaTableWrapper& other);
  // The text of a string node, else empty.
  LS50::str AsStr() const { return mKind == kStr ? mText : LS50::str(); }
  // Lua source that rebuilds the node: "name = value", or the bare value
  // when the name reads as a non-zero integer (a positional item). Strings
  // are quoted with their quotes and control characters escaped, and names
  // that are no Lua identifier are written as ['name'], so that no text of
  // a tree can change the code it becomes.
  LS50::str ToLuaText() const;

  EKind GetKind() const { return mKind; }
  const LS50::str& GetName() const { return mName; }
  void SetName(const LS50::str& name) { mName = name; }
  bool IsEmpty() const { return mChildren.empty(); }

  // Setters replace the child of that name (keeping its place).
  void SetStr(const LS50::str& key, const LS50::str& value);
  void SetReal(const LS50::str& key, double value);
  void SetInt(const LS50::str& key, int value);
  // Takes ownership of child and names it key.
  void SetChild(const LS50::str& key, TLuaTableWrapper* child);

  // The child of that name; an absent one is created as an empty table.
  TLuaTableWrapper* GetChild(const LS50::str& key);
  // The child of that name or null; creates nothing.
  const TLuaTableWrapper* FindChild(const LS50::str& key) const;
  bool Has(const LS50::str& key) const { return FindChild(key) != nullptr; }

  // Reads create nothing: a child a read left behind would reach the
  // scripts as an empty table where they test for nil, and be saved.
  // Text of a string child; the default for any other kind or when absent.
  LS50::str GetStr(const LS50::str& key, const LS50::str& defaultValue = LS50::str()) const;
  // A number child (real or int); the default otherwise.
  float GetReal(const LS50::str& key, float defaultValue) const;
  double GetDouble(const LS50::str& key, double defaultValue) const;
  // A number child truncated toward zero; the default otherwise.
  int GetInt(const LS50::str& key, int defaultValue) const;
  // A number child, or a string child that reads as a number, as true when
  // not 0; the default otherwise.
  bool GetBool(const LS50::str& key, bool defaultValue) const;

  // Value of a leaf node.
  const LS50::str& StrValue() const { return mText; }
  double NumberValue() const { return mNumber; }
  // Children in ascending name order.
  const std::vector<std::pair<LS50::str, std::unique_ptr<TLuaTableWrapper>>>& Children() const {
    return mChildren;
  }

  // Appends a "table" element (attribute "name") with one "str", "real" or
  // "int" element per leaf and nested "table" elements; an empty table writes
  // nothing. Returns the new element or null.
  TiXmlElement* Save(TiXmlElement* parent) const;
  // Reads such a "table" element into this node (children are added); a null
  // element leaves the node as it is. Unknown element names are skipped.
  void Load(const TiXmlElement* element);
  // Appends the node itself: a leaf as its "str", "real" or "int" element, a
  // table as Save does.
  void SaveXml(TiXmlElement* parent) const;
  // Fills the node from the element by its tag (name, kind and value, or a
  // table's children); false only for a null element.
  bool LoadXml(const TiXmlElement* element);

 private:
  using TChildren = std::vector<std::pair<LS50::str, std::unique_ptr<TLuaTableWrapper>>>;
  // The first child whose name is not below key.
  TChildren::const_iterator Place(const LS50::str& key) const;
  TLuaTableWrapper* Put(const LS50::str& key, std::unique_ptr<TLuaTableWrapper> node);
  const TLuaTableWrapper* FindNumber(const LS50::str& key) const;

  TChildren mChildren;  // kept in ascending name order
  // A double, not a float: ints past 2^24 (counters, times in a saved game)
  // would lose their last digits.
  double mNumber = 0;
  LS50::str mText;
  EKind mKind = kTable;
  LS50::str mName;
};
