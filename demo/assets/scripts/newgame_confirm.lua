-- New Game over a story in progress: starting afresh drops the saved story,
-- so the player is asked first. Answers "yes" or "no".
local function Answer(name, x, label, answer)
  return LocusButton{ name = name, x = x, y = 130, w = 120, h = 36, command = function() CloseWindow(answer) end,
    Text{ name = "label", w = kMax, h = kMax, label = label, flags = kHAlignCenter + kVAlignCenter,
      font = { "fonts/serif_bold.mvec", 18, Color(255, 255, 255) } },
  }
end

MakeDialog{
  ColorWindow{ name = "newgame_confirm", x = kCenter, y = kCenter, w = 420, h = 190, color = Color(58, 44, 30),
    Text{ name = "newgame_confirm_title", x = 20, y = 12, w = 380, h = 36, label = "newgame_confirm_title",
      flags = kHAlignCenter + kVAlignCenter, font = { "fonts/serif_bold.mvec", 20, Color(255, 216, 96) } },
    Text{ name = "newgame_confirm_text", x = 20, y = 52, w = 380, h = 64, label = "newgame_confirm_text",
      flags = kHAlignCenter + kVAlignCenter, font = { "fonts/serif_bold.mvec", 16, Color(250, 240, 210) } },
    Answer("newgame_yes", 60, "newgame_confirm_yes", "yes"),
    Answer("newgame_no", 240, "newgame_confirm_no", "no"),
  },
}
