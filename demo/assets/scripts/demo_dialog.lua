-- The demo dialog, built inside the modal window the main script pushed:
-- a picture panel with a swatch (the lantern picture, a JPEG with its mask)
-- that posts a message when clicked, an OK button with pictures for its
-- normal, pressed and hover states that closes the dialog with "ok", and a
-- cancel button (Escape) that closes it with its name.
-- The title and the button labels come from the string table; the body line
-- shows the text mark-up (outline, colours, italics). Beside the panel an
-- animated sprite loops through the frames of the generated sheet; on the
-- other side two game buttons offer a choice of play. Below the panel a bar
-- holds a player-name entry (with the focus, so its caret blinks) and a
-- volume slider.

local function Face(color)
  return ColorWindow{ w = kMax, h = kMax, color = color }
end

local function Label(text, size, y, h)
  return Text{
    name = "label", y = y or 0, w = kMax, h = h or kMax, label = text, flags = kHAlignCenter + kVAlignCenter,
    font = { "fonts/serif_bold.mvec", size, Color(255, 255, 255) },
  }
end

function OpenDemoDialog(name, script)
  PushModal(name)
  ReadFile(script or ("scripts/" .. name .. "_dialog.lua"))
  DoFitToChildren()
end

MakeDialog{
  AnimationWindow{
    name = "walker", x = 160, y = 320, w = 64, h = 128, anim = "images/sprites/walker.xml", timeline = "walk",
  },
  -- Over the sprite the game's pointer turns into a magnifier with a tooltip.
  ZoneWindow{ name = "walker_zone", x = 160, y = 320, w = 64, h = 128, cursor = "cur_magnify", tooltip = "demo_walker_tip" },
  ChoiceWindow{
    name = "mode", x = 760, y = 320, w = 160, h = 110, first = "demo_regular", second = "demo_expert",
    firsttip = "demo_regular_tip", secondtip = "demo_expert_tip",
  },
  Bitmap{
    name = "panel", x = kCenter, y = kCenter, image = "images/menu/dialog.png",
    ColorWindow{
      name = "title", x = 20, y = 20, w = 320, h = 40, color = Color(222, 184, 96),
      Text{
        name = "title_text", x = 8, w = kMax, h = kMax, label = "app_title", flags = kVAlignCenter,
        font = { "fonts/serif_bold.mvec", 17, Color(60, 36, 16) },
      },
    },
    Text{
      name = "body", x = 190, y = 84, w = 195, h = 96, padding = 2,
      label = "#Find the <outline color='3c2410' size='2'><font color='ffd860'>hidden lantern</font></outline>"
        .. " before the <i>candle</i> <font color='c03020'>burns out</font>.",
      font = { "fonts/default.mvec", 17, Color(250, 244, 230) },
    },
    Button{
      name = "swatch", x = 20, y = 90, w = 160, h = 80,
      command = function() PostMessage(CreateNamedMessage(kUserMessageBase, "swatch clicked")) end,
      Bitmap{ name = "lantern", x = 40, image = "images/scene/lantern.jpg", scale = 0.3125 },
      Label("demo_lantern", 16, 56, 24),
    },
    -- Sparks jumping from under the lantern picture.
    FxWindow{ name = "sparks", x = 40, y = 172, w = 120, h = 80, particles = "images/particles/fx_sparks.lua" },
    Button{
      name = "ok", default = true, x = 220, y = 190, sound = "audio/sfx/click.ogg",
      graphics = { "images/menu/button_normal.png", "images/menu/button_down.png", "images/menu/button_hover.png" },
      command = function() CloseWindow("ok") end,
      Label("demo_ok", 24),
    },
    Button{
      name = "cancel", cancel = true, close = true, x = 350, y = 20, w = 30, h = 30,
      Face(Color(200, 72, 64)),
    },
  },
  -- The options and quit dialogs open over this one.
  Button{ name = "open_options", x = 20, y = 20, w = 90, h = 30, command = function() OpenDemoDialog("options") end,
    Face(Color(90, 70, 48)), Label("#Options", 15) },
  Button{ name = "open_quit", x = 120, y = 20, w = 90, h = 30, command = function() OpenDemoDialog("quit", "scripts/quit.lua") end,
    Face(Color(90, 70, 48)), Label("#Quit", 15) },
  -- The generated cube, spinning.
  ModelWindow{ name = "cube", x = 840, y = 24, w = 160, h = 160, model = "models/cube.p3d<Cube>" },
  -- The generated two-bone bar, bending while it turns.
  ModelWindow{
    name = "bending_bar", x = 860, y = 176, w = 140, h = 140, scale = 0.6,
    model = "models/bar.p3d<Bar>", animation = "models/bar.p3d<Bend>",
  },
  -- The generated Collada figure, waving while it turns, and the textured
  -- Collada crate.
  ModelWindow{
    name = "waving_figure", x = 850, y = 560, w = 160, h = 180, scale = 0.7,
    model = "models/figure.dae<Figure>", animation = "models/figure.dae<animation>",
  },
  ModelWindow{ name = "crate", x = 700, y = 24, w = 140, h = 140, scale = 0.8, model = "models/crate.dae<Crate>" },
  ColorWindow{
    name = "bar", x = kCenter, y = 530, w = 400, h = 44, color = Color(58, 44, 30),
    Text{
      name = "name_label", x = 12, y = 0, w = 60, h = 44, label = "demo_name", flags = kVAlignCenter,
      font = { "fonts/default.mvec", 15, Color(250, 244, 230) },
    },
    ColorWindow{ x = 70, y = 8, w = 150, h = 28, color = Color(24, 18, 12) },
    TextEdit{
      name = "player_name", x = 76, y = 8, w = 144, h = 28, label = "Ada", length = 12, flags = kVAlignCenter,
      font = { "fonts/default.mvec", 16, Color(255, 255, 255) },
    },
    Slider{
      name = "volume", x = 250, y = 13, w = 130, h = 18, value = 0.7,
      railtop = "images/menu/rail_end.png", railmid = "images/menu/rail_mid.png", railbot = "images/menu/rail_end.png",
      sliderimage = "images/menu/thumb.png", sliderrollimage = "images/menu/thumb_hover.png",
    },
  },
}
SetFocus("player_name")
