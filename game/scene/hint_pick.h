#pragma once
// The random pick shared by hints and shines: a card never gives the same
// name twice in a row while it has another to give. The last pick is left
// out of the candidates instead of drawn again, so the pick always ends.

#include <functional>
#include <vector>

#include "core/base/str.h"

// The draws' random numbers; none set: the platform's generator. Tests
// install a seeded one.
void SetHintRandomSource(std::function<unsigned()> source);
unsigned HintRandom();

// index: an index below the count it is given; none: HintRandom modulo it.
template <class T>
T* PickExcludingLast(const std::vector<T*>& candidates, const LS50::str& lastName,
                     const std::function<size_t(size_t)>& index = nullptr) {
  if (candidates.empty()) return nullptr;
  std::vector<T*> fresh;
  if (candidates.size() > 1)
    for (T* item : candidates)
      if (!(item->mName == lastName)) fresh.push_back(item);
  // Every candidate shares the last name: take it again.
  const std::vector<T*>& from = fresh.empty() ? candidates : fresh;
  return from[index ? index(from.size()) % from.size() : HintRandom() % from.size()];
}
