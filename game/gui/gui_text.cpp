/*
 * Looks a label up through the platform; without a platform or string table, "Menu_text" comes
 * back as "#_Menu_text", like an unknown label.
 */
#include "gui/gui_text.h"

#include "core/files/string_table.h"
#include "core/services/platform.h"

LS50::str GuiText(const LS50::str& label) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  const LS50::str text = strings ? strings->GetString(label) : LS50::str("#####");
  return text == "#####" ? LS50::str("#_") + label : text;
}
