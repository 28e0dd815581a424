#pragma once
// The launcher's actions on FX layers: create, remove and tune named
// sprites, texts, particle systems and hint shines of a scene, a zoom view
// or one of the two FX screens, chosen by the table's "parent" ("scene",
// "gui" or "gamescreen"), "scene" and "zoomname". Main thread only.

class TLuaTableWrapper;
class TTaskManager;

void FxCreate(TTaskManager* manager, const TLuaTableWrapper* params);
void FxRemove(TTaskManager* manager, const TLuaTableWrapper* params);
void FxParticleSetVar(TTaskManager* manager, const TLuaTableWrapper* params);
void FxCreateShine(TTaskManager* manager, const TLuaTableWrapper* params);
void FxRemoveShine(TTaskManager* manager, const TLuaTableWrapper* params);
