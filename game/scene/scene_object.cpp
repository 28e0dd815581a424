/*
 * Turns a click on a gray or green object into a default script message that carries a table of
 * parameters. Both click handlers get their table from NewObjectClickTable, which leaves the
 * placement part to FillClickPlacement and adds the red object's name. The green handler then adds
 * its inventory name, textures and scales before posting. The handlers only read stored fields, so
 * SetZoom must have run before the click for the table to report a zoom.
 */
#include "scene/scene_object.h"

#include <algorithm>

#include "base/script_messages.h"
#include "scene/click_zone.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "render/sprite.h"

using LS50::str;

LS50::TVec2 TObject::GetClickZonePosition(bool centre) const {
  // A click message a script posted for an object whose description gave it no zone would read a null zone.
  return mClickZone ? mClickZone->GetPosition(centre) : LS50::TVec2(0, 0);
}

void FillClickPlacement(TLuaTableWrapper* table, const TObject& object, bool inZoom, const str& zoomName,
                        const LS50::TVec2& zoomPosition) {
  table->SetStr("name", object.mName);
  table->SetStr("texture", object.mClickZone ? object.mClickZone->mTexture : str());
  const LS50::TVec2 centre = object.GetClickZonePosition(true);
  table->SetReal("x", centre.x);
  table->SetReal("y", centre.y);
  // Stored as text, not as a boolean: a script has to compare it with "true", because in Lua the
  // string "false" also counts as true. The zoom child below is filled in either case.
  table->SetStr("inzoom", inZoom ? "true" : "false");
  table->SetStr("zoomname", zoomName);
  TLuaTableWrapper* zoom = table->GetChild("zoom");
  zoom->SetReal("x", zoomPosition.x);
  zoom->SetReal("y", zoomPosition.y);
}

TLuaTableWrapper* NewObjectClickTable(const TObject& object, const str& redObjectName, bool inZoom,
                                      const str& zoomName, const LS50::TVec2& zoomPosition) {
  auto* table = new TLuaTableWrapper;
  FillClickPlacement(table, object, inZoom, zoomName, zoomPosition);
  table->SetStr("redobjectname", redObjectName);
  return table;
}

TGrayObject::TGrayObject(const str& name, const boost::shared_ptr<LS50::TSprite>& sprite) : mSprite(sprite) {
  mName = name;
  mKind = "gray";
}

bool TGrayObject::OnMouseClick() {
  PostDefaultScript("GrayObjectClicked", NewObjectClickTable(*this, mRedObjectName, bInZoom, mZoomName, mZoomPos));
  return false;
}

void TGrayObject::SetZoom(const str& zoomName, const LS50::TVec2& zoomPosition) {
  mZoomName = zoomName;
  bInZoom = true;
  mZoomPos = zoomPosition;
}

TGreenObject::TGreenObject(const str& name, const str& invName, const boost::shared_ptr<LS50::TSprite>& silhouette,
                           const boost::shared_ptr<LS50::TSprite>& invSprite,
                           const boost::shared_ptr<LS50::TSprite>& dragSprite, int i, int j)
    : mSilhouette(silhouette), mInvSprite(invSprite), mDragSprite(dragSprite), mInvName(invName), mI(i), mJ(j) {
  mName = name;
  mKind = "green";
}

bool TGreenObject::OnMouseClick() {
  TLuaTableWrapper* table = NewObjectClickTable(*this, mRedObjectName, bInZoom, mZoomName, mZoomPos);
  table->SetStr("inv_name", mInvName);
  table->SetStr("circle", "gui.circle.tex");
  table->SetStr("rays", "gui.rays.tex");
  const unsigned height = mClickZone ? TResourceManager::Instance()->GetTextureHeight(mClickZone->mTexture) : 0;
  // The height is measured in units of 80 and never taken below 1, so small textures are not
  // shrunk further. A height of 120 gives 1.5, hence scale_start 1.2 and scale_dest 2.25; a height
  // of 40, or no click zone at all, gives 1, hence 0.8 and 1.5.
  const double scale = std::max(1.0, height / 80.0);
  table->SetReal("scale_start", scale * 0.8);
  table->SetReal("scale_dest", scale * 1.5);
  PostDefaultScript(mRedObjectName.ByteLength() == 0 ? "GreenObjectClicked1" : "GreenObjectClicked", table);
  return false;
}

void TGreenObject::SetZoom(const str& zoomName, const LS50::TVec2& zoomPosition) {
  mZoomName = zoomName;
  bInZoom = true;
  mZoomPos = zoomPosition;
}
