-- An answer button of the dialogs (the quit and new-game questions, the
-- options' Done): the button picture in its three looks with the answer's
-- caption on it.
function AnswerButton(name, x, y, label, command)
  return Button{
    name = name, x = x, y = y, w = 120, h = 40, sound = "audio/sfx/click.ogg", command = command,
    graphics = { "images/gui/menu/answer_0.png", "images/gui/menu/answer_1.png", "images/gui/menu/answer_2.png" },
    Text{ name = "label", w = kMax, h = kMax, label = label, flags = kHAlignCenter + kVAlignCenter,
      font = { "fonts/serif_bold.mvec", 18, Color(255, 255, 255) } },
  }
end
