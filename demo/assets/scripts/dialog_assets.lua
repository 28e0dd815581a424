-- The demo dialog's pictures and sound, loaded as one group before the
-- dialog opens and kept until the main script unloads them. A string is a
-- path prefix that takes its whole tree; a leading "-" leaves names out;
-- AsAtlas gathers its images into one texture atlas.

dialog = {
  "images/menu/dialog.png",
  AsAtlas{ name = "dialog_buttons", "images/menu/button_", "-images/menu/button_disabled.png" },
  "images/scene/lantern",
  "audio/sfx/",
}
