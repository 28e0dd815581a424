#pragma once
// Number and name lists of Collada documents, and the arrays and accessors
// that read items out of them. Values are separated by any white space
// (exporters break long lists over lines and indent them with tabs).

#include <map>
#include <string>
#include <vector>

#include "core/base/matrix.h"

class TiXmlElement;

namespace LS50 {

// Reads up to count floats; a list that ends early leaves the rest 0.
// Returns how many values the text held (at most count).
size_t ParseFloats(const char* text, size_t count, std::vector<float>& out);
// Every int of the text, in order.
std::vector<int> ParseInts(const char* text);
// count white-space separated names; false when the text ends early.
bool ParseNames(const char* text, size_t count, std::vector<std::string>& out);
// Sixteen floats, row after row; the translation (column 3) times factor.
// False (and identity) when the text holds fewer than sixteen values: zeros
// for the missing ones would collapse the node to a point.
bool ParseMatrix(const char* text, float factor, TMat4& out);
// Values a parameter of that Collada type takes (case-insensitive); 1 for
// names not in the table.
unsigned ParamTypeWidth(std::string type);

// The text of an element, "" for none.
const char* NodeText(const TiXmlElement* element);
// An attribute, "" when absent.
std::string Attr(const TiXmlElement* element, const char* name);
// An unsigned attribute, 0 when absent or not a number.
unsigned UnsignedAttr(const TiXmlElement* element, const char* name);
// A reference ("#id") without its first character.
std::string RefAttr(const TiXmlElement* element, const char* name);

// Items of an array as an "accessor" element lays them out: count items of
// stride values from offset, each named parameter one value of the item.
template <class T>
struct ArrayAccessor {
  ArrayAccessor() = default;
  ArrayAccessor(const TiXmlElement* accessor, const std::vector<T>* values);

  // The shared zero element for reads with no value behind them.
  const T& operator()(unsigned item, unsigned param) const;
  // How many values the accessor needs of its array.
  size_t Extent() const { return count == 0 ? 0 : size_t(offset) + size_t(count) * stride; }
  size_t ParamCount() const { return params.size(); }

  const std::vector<T>* array = nullptr;
  unsigned count = 0;
  unsigned offset = 0;
  unsigned stride = 1;
  std::vector<unsigned> params;
  static const T dummyT;
};

template <class T>
const T ArrayAccessor<T>::dummyT = T();

// The arrays and sources of one document, by id. The first array of an id
// wins; a source whose accessor names its own id reads the array read last.
struct StateMaps {
  std::map<std::string, std::vector<int>> intArrays;
  std::map<std::string, std::vector<float>> floatArrays;
  std::map<std::string, std::vector<std::string>> nameArrays;
  std::map<std::string, ArrayAccessor<float>> floatSources;
  std::map<std::string, ArrayAccessor<int>> intSources;
  std::map<std::string, ArrayAccessor<std::string>> nameSources;
  std::string lastArrayId;
  const std::vector<int>* lastInts = nullptr;
  const std::vector<float>* lastFloats = nullptr;
  const std::vector<std::string>* lastNames = nullptr;

  template <class T>
  static const std::vector<T>* GetTArrayById(const std::string& id, const std::map<std::string, std::vector<T>>& arrays) {
    auto it = arrays.find(id);
    return it == arrays.end() ? nullptr : &it->second;
  }
  template <class T>
  static const ArrayAccessor<T>* GetTSourceByName(const std::string& id,
                                                  const std::map<std::string, ArrayAccessor<T>>& sources) {
    auto it = sources.find(id);
    return it == sources.end() ? nullptr : &it->second;
  }
  bool HasSource(const std::string& id) const {
    return floatSources.count(id) || intSources.count(id) || nameSources.count(id);
  }
};

extern template struct ArrayAccessor<int>;
extern template struct ArrayAccessor<float>;
extern template struct ArrayAccessor<std::string>;

}  // namespace LS50
