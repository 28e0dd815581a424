#pragma once
// Messages a puzzle posts to the game's scripts: an overlay text, and the
// flight of an object the player takes out of a puzzle into the bag.

#include "core/base/str.h"

// "Overlay_Message" with {text = label, dur = 6}.
void PostPuzzleMessage(const LS50::str& label);
// "GreenObjectClicked1" for a free object at (x, y) drawn with texture:
// the item inv_name flies into the inventory, grown by the texture's
// height as a scene object's pick-up is.
void PostPuzzlePickUp(const LS50::str& name, const LS50::str& invName, const LS50::str& texture, double x, double y);
