-- The cross-sell screen: one picture button and one text per game slot, the
-- studio's logo and site button, filled from "xsell/xsell.xml". The layout
-- gives the buttons' and logos' centres; SetupXSell moves them there, fills
-- the texts and hides the slots that no game takes. Its two lines are
-- text windows of their own class, the site button a welcome button, and
-- the way back a text button.

-- The game's text widgets; a host without the game (the engine's own
-- tests) has the engine's plain text window and buttons instead.
local ScalingText, WelcomeButton = TScalingText or Text, WelcomeButton or Button
local TextButton = TextButton or function(style) return Text{ name = style.name, w = style.w, h = style.h,
  label = "#" .. style.text, flags = kHAlignCenter + kVAlignCenter, font = { style.font, style.size, style.color } } end

local function Line(name, y, size)
  return ScalingText{
    name = name, x = 112, y = y, w = 800, h = 30, label = "#", flags = kHAlignCenter,
    font = { "fonts/default.mvec", size, Color(250, 244, 230) },
  }
end

local function Slot(n)
  local y = 30 + n * 130
  return Group{
    Button{
      name = "xsellbutton" .. n, x = 200, y = y + 45,
      graphics = { "xsell/game" .. n .. ".png", "xsell/game" .. n .. ".png", "xsell/game" .. n .. ".png" },
      command = function() LaunchGameLink(n) end,
    },
    Text{
      name = "descrip" .. n, x = 300, y = y, w = 600, h = 90, label = "#",
      font = { "fonts/default.mvec", 18, Color(250, 244, 230) },
    },
  }
end

MakeDialog{
  XSellWindow{
    name = "xsell", w = kMax, h = kMax,
    Bitmap{ name = "background", image = "images/menu/background.png" },
    Line("centertext1", 40, 26),
    Line("centertext2", 80, 18),
    Slot(1), Slot(2), Slot(3), Slot(4),
    Bitmap{ name = "sitelogo", x = 940, y = 80, image = "xsell/sitelogo.png" },
    WelcomeButton{
      name = "gamesite", x = 512, y = 720,
      graphics = { "xsell/gamesite.png", "xsell/gamesite_down.png", "xsell/gamesite_hover.png" },
      command = function() LaunchGameLink(0) end,
      Text{
        name = "label", w = kMax, h = kMax, label = "xsell_site", flags = kHAlignCenter + kVAlignCenter,
        font = { "fonts/serif_bold.mvec", 18, Color(255, 255, 255) },
      },
    },
    -- The whole shelf of the studio's games, on the game's own page.
    Button{ name = "allgames", x = 844, y = 700, w = 160, h = 40,
      command = function() DoModal("scripts/more.lua") end,
      TextButton{ name = "allgames_text", w = 160, h = 40, text = GetString("xsell_all_games"), size = 22,
        font = "fonts/serif_bold.mvec", color = Color(250, 244, 230) },
    },
    Button{ name = "back", cancel = true, close = true, x = 20, y = 20, w = 120, h = 40,
      TextButton{ name = "back_text", w = 120, h = 40, text = GetString("xsell_back"), size = 22,
        font = "fonts/serif_bold.mvec", color = Color(250, 244, 230) },
    },
  },
}
SetupXSell()
