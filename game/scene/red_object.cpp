/*
 * Turns a click on a clue-card object into a script message carrying its placement and its state
 * and value strings, and answers by exact name which gray objects it lists.
 */
#include "scene/red_object.h"

#include <algorithm>

#include "base/script_messages.h"
#include "base/lua_table_wrapper.h"

using LS50::str;

TRedObject::TRedObject(const str& name) {
  mName = name;
  mKind = "red";
}

bool TRedObject::HasGrayObject(const str& name) const {
  return std::find(mGrayObjects.begin(), mGrayObjects.end(), name) != mGrayObjects.end();
}

bool TRedObject::OnMouseClick() {
  auto* table = new TLuaTableWrapper;
  FillClickPlacement(table, *this, bInZoom, mZoomName, mZoomPoint);
  table->SetStr("state", mState);
  table->SetStr("value", mValue);
  PostDefaultScript("RedObjectClicked", table);
  return false;
}

// Later clicks hand this zoom name and point to FillClickPlacement together with the raised
// bInZoom.
void TRedObject::SetZoom(const str& zoomName, const LS50::TVec2& zoomPosition) {
  mZoomName = zoomName;
  bInZoom = true;
  mZoomPoint = zoomPosition;
}
