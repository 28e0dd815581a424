-- The quit question, opened by the title screen's Quit button and by Escape
-- there: yes ends the game, no fades the dialog out. The quit window draws
-- the dialog picture under the question and its two answer buttons.
ReadFile("scripts/answer_button.lua")

Trace("quit: asks")
MakeDialog{
  Window{ name = "quit_face", x = kCenter, y = kCenter, w = 420, h = 190,
    Quit{ name = "quit", w = kMax, h = kMax,
      Text{ name = "quit_title", x = 18, y = 12, w = 384, h = 80, label = "quit_question",
        flags = kHAlignCenter + kVAlignCenter, font = { "fonts/serif_bold.mvec", 22, Color(255, 216, 96) } },
      AnswerButton("quit_yes", 80, 108, "quit_yes", function() Trace("quit: yes") CloseEverything() end),
      AnswerButton("quit_no", 220, 108, "quit_no", function() Trace("quit: no") CloseMe() end),
    },
  },
}
