#pragma once
// The clue-card object of a scene: what a card asks the player to find,
// with the names of its gray objects (list entries) and green objects
// (items). A click posts "RedObjectClicked" to the scripts. Owned by the
// scene; main thread only.

#include <vector>

#include "scene/scene_object.h"

class TRedObject : public TObject {
 public:
  explicit TRedObject(const LS50::str& name);

  // Posts "RedObjectClicked" {name, texture, x, y, inzoom, zoomname, zoom,
  // state, value}; answers false.
  bool OnMouseClick() override;
  void SetZoom(const LS50::str& zoomName, const LS50::TVec2& zoomPosition) override;

  void SetItemFound(bool found) { bItemFound = found; }
  bool HasGrayObject(const LS50::str& name) const;
  void SetStateValue(const LS50::str& state, const LS50::str& value) {
    mState = state;
    mValue = value;
  }

  std::vector<LS50::str> mGreenObjects;
  std::vector<LS50::str> mGrayObjects;
  bool bHintGiven = false;
  LS50::TVec2 mHintPos;
  int mListType = 0;
  bool bInZoom = false;
  LS50::TVec2 mZoomPoint;
  LS50::str mZoomName;
  bool bHoScene = false;
  bool bItemFound = true;
  LS50::str mState;
  LS50::str mValue;
  int mListCount = 0;
};
