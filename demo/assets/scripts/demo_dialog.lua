-- The demo dialog, built inside the modal window the main script pushed:
-- a panel with a swatch that posts a message when clicked, an OK button that
-- closes the dialog with "ok", and a cancel button (Escape) that closes it
-- with its name. Plain coloured windows until images and text exist.

local function Face(color)
  return ColorWindow{ w = kMax, h = kMax, color = color }
end

MakeDialog{
  ColorWindow{
    name = "panel", x = kCenter, y = kCenter, w = 400, h = 260, color = Color(38, 46, 70),
    ColorWindow{ name = "title", x = 20, y = 20, w = 320, h = 40, color = Color(222, 184, 96) },
    Button{
      name = "swatch", x = 20, y = 90, w = 160, h = 80,
      command = function() PostMessage(CreateNamedMessage(kUserMessageBase, "swatch clicked")) end,
      Face(Color(92, 164, 204)),
    },
    Button{
      name = "ok", default = true, x = 220, y = 190, w = 160, h = 50, sound = "audio/sfx/click.ogg",
      command = function() CloseWindow("ok") end,
      Face(Color(96, 184, 104)),
    },
    Button{
      name = "cancel", cancel = true, close = true, x = 350, y = 20, w = 30, h = 30,
      Face(Color(200, 72, 64)),
    },
  },
}
