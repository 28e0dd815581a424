#pragma once

#include <SDL.h>

#include <cstdint>

#include <vector>

#include "platform/host/host.h"
#include "platform/host/test_hooks.h"

namespace LS50 {
namespace host {

// Turns one SDL event into a host event; false for events the engine does
// not use. Positions stay in window pixels (the window's content is the
// game's size, so they are game pixels too).
bool TranslateSdlEvent(const SDL_Event& sdl, THostEvent* event);

// The key character of an SDL key (see the key list in host.h); 0 for keys
// that give none, such as the modifier keys.
uint32_t TranslateSdlKey(SDL_Keycode key);

// SDL modifier state to the host mask.
uint32_t TranslateSdlMods(uint16_t mods);

bool IsModifierKey(SDL_Keycode key);

// The SDL events of one scripted test event for the given window; *mods
// holds the modifier keys the script keeps down. False for an unknown key.
bool MakeSdlEvents(const TScriptedEvent& scripted, uint32_t windowId, uint16_t* mods,
                   std::vector<SDL_Event>* events);

}  // namespace host
}  // namespace LS50
