-- A notice over everything: a title, a body of a few lines and an OK
-- button that closes its layer. Read by the notice scripts, which name the
-- texts (string-table keys, or "#" and the text itself).
function MakeNotice(name, title, body)
  MakeDialog{
    -- A gold frame around the box.
    ColorWindow{ name = name, x = kCenter, y = kCenter, w = 488, h = 228, color = Color(216, 176, 96),
      ColorWindow{ name = name .. "_box", x = 4, y = 4, w = 480, h = 220, color = Color(58, 44, 30),
        Text{ name = name .. "_title", x = 20, y = 12, w = 440, h = 36, label = title, flags = kVAlignCenter,
          font = { "fonts/serif_bold.mvec", 20, Color(255, 216, 96) } },
        Text{ name = name .. "_body", x = 20, y = 54, w = 440, h = 100, label = body,
          font = { "fonts/default.mvec", 16, Color(250, 244, 230) } },
        Button{ name = name .. "_ok", default = true, cancel = true, close = true, x = 190, y = 164, w = 100, h = 40,
          ColorWindow{ w = kMax, h = kMax, color = Color(90, 70, 48) },
          Text{ name = "label", w = kMax, h = kMax, label = "demo_ok", flags = kHAlignCenter + kVAlignCenter,
            font = { "fonts/serif_bold.mvec", 18, Color(255, 255, 255) } },
        },
      },
    },
  }
end
