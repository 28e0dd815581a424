/*
 * Packs a puzzle's overlay text or pick-up into the call the scripts expect, with the position,
 * textures and zoom table nested in one parameter table.
 */
#include "puzzles/puzzle_messages.h"

#include <algorithm>

#include "base/script_messages.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"

void PostPuzzleMessage(const LS50::str& label) {
  PostOverlayMessage(label, 6.0);
}

void PostPuzzlePickUp(const LS50::str& name, const LS50::str& invName, const LS50::str& texture, double x, double y) {
  auto* params = new TLuaTableWrapper;
  params->SetStr("name", name);
  params->SetStr("inv_name", invName);
  params->SetStr("circle", "gui.circle.tex");
  params->SetStr("rays", "gui.rays.tex");
  params->SetStr("texture", texture);
  params->SetReal("x", x);
  params->SetReal("y", y);
  params->SetStr("inzoom", "false");
  params->SetStr("zoomname", "");
  auto* zoom = new TLuaTableWrapper;
  zoom->SetReal("x", 0);
  zoom->SetReal("y", 0);
  params->SetChild("zoom", zoom);
  // Textures up to 80 high keep scale 1; taller ones grow in proportion. A height of 120 gives
  // 1.5, so the flight goes from 1.2 to 2.25.
  const double scale = std::max(1.0, TResourceManager::Instance()->GetTextureHeight(texture) / 80.0);
  params->SetReal("scale_start", 0.8 * scale);
  params->SetReal("scale_dest", 1.5 * scale);
  PostDefaultScript("GreenObjectClicked1", params);
}
