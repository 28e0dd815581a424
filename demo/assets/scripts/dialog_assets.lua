-- The demo dialog's pictures and sound, loaded as one group before the
-- dialog opens and kept until the main script unloads them. A string is a
-- path prefix that takes its whole tree; a leading "-" leaves names out;
-- AsAtlas packs its images, and the frames of the walker animation, onto
-- atlas pages.

dialog = {
  "images/menu/dialog.png",
  AsAtlas{
    name = "dialog_buttons", "images/menu/button_", "-images/menu/button_disabled.png",
    "images/sprites/walker.xml",
  },
  "images/scene/lantern",
  "audio/sfx/click.ogg",
}
