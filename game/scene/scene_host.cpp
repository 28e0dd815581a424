/*
 * Lets a host without a global state store still be called: triggers handed over are then deleted
 * and state reads give the caller's default.
 */
#include "scene/scene_host.h"

#include "scene/global_states.h"
#include "scene/trigger.h"

void TSceneHost::AddTrigger(TTrigger* trigger) {
  if (!trigger) return;
  if (TGlobalStates* store = GetGlobalStates())
    store->AddTrigger(trigger);
  else
    delete trigger;
}

LS50::str TSceneHost::GetGlobalState(const LS50::str& name, const LS50::str& defaultValue) {
  TGlobalStates* store = GetGlobalStates();
  return store ? store->Get(name, defaultValue) : defaultValue;
}
