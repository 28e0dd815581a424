/*
 * Keeps a click zone in step with its window: Init fills in the name, cursor and tooltip, and each
 * mouse move refreshes the rectangle before the overlay cursor is given the zone's address.
 */
#include "app/zone_window.h"

#include "widgets/overlay_cursor.h"
#include "core/services/platform.h"
#include "core/files/string_table.h"
#include "ui/window_style.h"

void TZoneWindow::Init(LS50::TWindowStyle& style) {
  LS50::TWindow::Init(style);
  mZone.mObjectName = GetName();
  mZone.mCursor = style.GetString("cursor", "cur_normal");
  const LS50::str tip = style.GetString("tooltip", "");
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  // Without a string table the label itself becomes the tooltip; an empty label is not looked up.
  mZone.mCursorText = strings && tip.ByteLength() ? strings->GetString(tip) : tip;
}

bool TZoneWindow::OnMouseMove(LS50::TPoint) {
  // The pointer works in screen pixels; the window may have moved.
  mZone.mRect = GetScreenRect();
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  // Further moves over the same zone do not set it again.
  if (cursor && cursor->GetClickZone() != &mZone) {
    cursor->SetClickZone(&mZone);
    mZone.bHovered = true;
  }
  return false;
}
