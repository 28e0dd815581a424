-- The pause menu of a game in progress (Escape): go on playing, or leave
-- for the main menu (the game is kept where it is by the game manager).
local function Choice(name, y, label, command)
  return LocusButton{ name = name, x = 70, y = y, w = 200, h = 40, command = command,
    Text{ name = "label", w = kMax, h = kMax, label = label, flags = kHAlignCenter + kVAlignCenter,
      font = { "fonts/serif_bold.mvec", 20, Color(255, 255, 255) } },
  }
end

MakeDialog{
  ColorWindow{ name = "pause_face", x = kCenter, y = kCenter, w = 340, h = 200, color = Color(58, 44, 30),
    Text{ name = "pause_title", x = 18, y = 12, w = 303, h = 36, label = "pause_title",
      flags = kHAlignCenter + kVAlignCenter, font = { "fonts/serif_bold.mvec", 24, Color(255, 216, 96) } },
    Choice("pause_resume", 70, "pause_resume", function() CloseWindow() end),
    Choice("pause_menu", 130, "pause_menu", function()
      Trace("pause: back to the main menu")
      gGameClosed = true
      QuitToMainMenu()
    end),
  },
}
