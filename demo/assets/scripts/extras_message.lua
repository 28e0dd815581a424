-- A short message of the extras with an OK button; gExtrasMessage names
-- its string-table label (the message scripts set it, then read this).
-- A gold frame sets it off from the menu behind.
MakeDialog{
  ColorWindow{ name = "extras_message", x = kCenter, y = kCenter, w = 428, h = 158, color = Color(216, 176, 96),
    ColorWindow{ name = "extras_message_box", x = 4, y = 4, w = 420, h = 150, color = Color(58, 44, 30),
      Text{ name = "extras_message_text", x = 20, y = 14, w = 380, h = 70, label = gExtrasMessage,
        flags = kHAlignCenter + kVAlignCenter, font = { "fonts/serif_bold.mvec", 18, Color(255, 240, 210) } },
      LocusButton{ name = "extras_message_ok", x = 160, y = 96, w = 100, h = 36, command = function() CloseWindow() end,
        Text{ name = "label", w = kMax, h = kMax, label = "msg_ok", flags = kHAlignCenter + kVAlignCenter,
          font = { "fonts/serif_bold.mvec", 18, Color(255, 255, 255) } },
      },
    },
  },
}
