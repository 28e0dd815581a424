#pragma once
// A window that draws parts of its own, without windows for them (pictures,
// click zones, bars), names them with their screen rectangles for the window
// tree's description.

#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"

namespace LS50 {

class TWindowParts {
 public:
  struct TPart {
    TPart(const str& partName, const TRect& partRect, const str& partWords = str())
        : name(partName), rect(partRect), words(partWords) {}
    str name;
    TRect rect;
    str words;  // the text it shows, if it shows one
  };
  virtual ~TWindowParts() = default;
  virtual void DescribeParts(std::vector<TPart>* parts) const = 0;
};

// The window tree of the running window manager as text: a line per shown
// window ("window <name> x,y wxh", indented by depth) and per part it draws
// ("part <name> x,y wxh", then 'says "<words>"' for a part or text window
// that shows words), the screen first, then the modal layers from the
// bottom up.
str DescribeWindowTree();

}  // namespace LS50
