-- The quit question, opened by the title screen's Quit button and by Escape
-- there: yes ends the game, no fades the dialog out.
local function Answer(name, x, label, command)
  return LocusButton{ name = name, x = x, y = 90, w = 100, h = 36, command = command,
    Text{ name = "label", w = kMax, h = kMax, label = label, flags = kHAlignCenter + kVAlignCenter,
      font = { "fonts/serif_bold.mvec", 18, Color(255, 255, 255) } },
  }
end

Trace("quit: asks")
MakeDialog{
  ColorWindow{ name = "quit_face", x = kCenter, y = kCenter, w = 340, h = 150, color = Color(58, 44, 30),
    Quit{ name = "quit", w = kMax, h = kMax,
      Text{ name = "quit_title", x = 18, y = 12, w = 303, h = 36, label = "quit_question", flags = kVAlignCenter,
        font = { "fonts/serif_bold.mvec", 20, Color(255, 216, 96) } },
      Answer("quit_yes", 50, "quit_yes", function() Trace("quit: yes") CloseEverything() end),
      Answer("quit_no", 190, "quit_no", function() Trace("quit: no") CloseMe() end),
    },
  },
}
