/*
 * Reports a zone's destruction to an existing overlay cursor and posts its mouse-leave message by
 * name.
 */
#include "play/click_zone.h"

#include "app/overlay_cursor.h"
#include "app/script_messages.h"

TClickZone::~TClickZone() {
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->ZoneGone(this);
}

void TClickZone::PostMouseLeave() { PostGamewindowMessage("MouseEvent", "Scene", "MouseLeave", mName, "", "", 0); }
