-- The quit question of the demo: yes ends the game, no fades the dialog out.
local function Answer(name, x, text, command)
  return LocusButton{ name = name, x = x, y = 90, w = 100, h = 36, command = command,
    Text{ name = "label", w = kMax, h = kMax, label = text, flags = kHAlignCenter + kVAlignCenter,
      font = { "fonts/serif_bold.mvec", 18, Color(255, 255, 255) } },
  }
end

MakeDialog{
  ColorWindow{ name = "quit_face", x = kCenter, y = kCenter, w = 340, h = 150, color = Color(58, 44, 30),
    Quit{ name = "quit", w = kMax, h = kMax,
      Text{ name = "quit_title", x = 18, y = 12, w = 303, h = 36, label = "#Leave the game?", flags = kVAlignCenter,
        font = { "fonts/serif_bold.mvec", 20, Color(255, 216, 96) } },
      Answer("quit_yes", 50, "#Yes", function() CloseEverything() end),
      Answer("quit_no", 190, "#No", function() CloseMe() end),
    },
  },
}
