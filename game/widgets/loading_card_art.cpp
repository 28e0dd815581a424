/*
 * Checks whether a picture file exists and makes the caption that can be drawn instead, with the
 * text looked up by label and set in one fixed font.
 */
#include "widgets/loading_card_art.h"

#include "core/files/file.h"
#include "core/files/string_table.h"
#include "core/services/platform.h"
#include "ui/text_sprite.h"

bool HasPicture(const char* name) {
  // The name comes without an extension: "card" is tried as card.png, card.jpg and card.jp2, and
  // the first hit ends the search.
  for (const char* extension : {".png", ".jpg", ".jp2"})
    if (LS50::TFile::Exists(LS50::str(name) + extension)) return true;
  return false;
}

LS50::str StringText(const char* label) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings ? strings->GetString(label) : LS50::str(label);
}

LS50::TSpritePtr CaptionSprite(const LS50::str& text, int size, int layer, int width, int height, bool centred) {
  auto sprite = LS50::TTextSprite::Create(width, height, 0, "fonts/trajanpro.mvec", size,
                                          LS50::TColor(0.91f, 0.85f, 0.63f, 1), layer);
  if (centred) sprite->SetAlignment(1 | 4);
  sprite->SetText(text);
  return sprite;
}
