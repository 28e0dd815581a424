-- New Game over a story in progress: starting afresh drops the saved story,
-- so the player is asked first. Answers "yes" or "no". The dialog picture
-- is the quit question's.
ReadFile("scripts/answer_button.lua")

MakeDialog{
  Bitmap{ name = "newgame_confirm", x = kCenter, y = kCenter, image = "images/gui/menu/menu_2.png",
    Text{ name = "newgame_confirm_title", x = 20, y = 12, w = 380, h = 36, label = "newgame_confirm_title",
      flags = kHAlignCenter + kVAlignCenter, font = { "fonts/serif_bold.mvec", 20, Color(255, 216, 96) } },
    Text{ name = "newgame_confirm_text", x = 20, y = 52, w = 380, h = 64, label = "newgame_confirm_text",
      flags = kHAlignCenter + kVAlignCenter, font = { "fonts/serif_bold.mvec", 16, Color(250, 240, 210) } },
    AnswerButton("newgame_yes", 60, 128, "newgame_confirm_yes", function() CloseWindow("yes") end),
    AnswerButton("newgame_no", 240, 128, "newgame_confirm_no", function() CloseWindow("no") end),
  },
}
