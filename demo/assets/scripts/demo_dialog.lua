-- The demo dialog, built inside the modal window the main script pushed:
-- a picture panel with a swatch (the lantern picture, a JPEG with its mask)
-- that posts a message when clicked, an image OK button that closes the
-- dialog with "ok", and a cancel button (Escape) that closes it with its name.

local function Face(color)
  return ColorWindow{ w = kMax, h = kMax, color = color }
end

MakeDialog{
  ImageWindow{
    name = "panel", x = kCenter, y = kCenter, w = 400, h = 260, image = "images/menu/dialog.png",
    ColorWindow{ name = "title", x = 20, y = 20, w = 320, h = 40, color = Color(222, 184, 96) },
    Button{
      name = "swatch", x = 20, y = 90, w = 160, h = 80,
      command = function() PostMessage(CreateNamedMessage(kUserMessageBase, "swatch clicked")) end,
      ImageWindow{ w = kMax, h = kMax, image = "images/scene/lantern.jpg" },
    },
    ImageButton{
      name = "ok", default = true, x = 220, y = 190, w = 160, h = 50, sound = "audio/sfx/click.ogg",
      image = "images/menu/button_normal.png", hover = "images/menu/button_hover.png",
      pressed = "images/menu/button_down.png",
      command = function() CloseWindow("ok") end,
    },
    Button{
      name = "cancel", cancel = true, close = true, x = 350, y = 20, w = 30, h = 30,
      Face(Color(200, 72, 64)),
    },
  },
}
