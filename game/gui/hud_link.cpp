/*
 * Keeps a plain, unowned pointer to the registered display, null until SetHud.
 */
#include "gui/hud_link.h"

namespace {
THudInterface* gHud = nullptr;
}  // namespace

THudInterface* GetHud() { return gHud; }
void SetHud(THudInterface* hud) { gHud = hud; }
