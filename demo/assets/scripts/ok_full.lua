-- A full-screen switch that failed: the title and the text the caller
-- hands over (DisplayDialog{ "scripts/ok_full.lua", title = ..., body = ... })
-- and an OK button. The window's name keeps a second notice from opening
-- another one above it.
local t = gDialogTable or {}
-- The texts come as literals ("#" and the text).
Trace("ok_full: " .. string.gsub(tostring(t.body), "^#", ""))
-- The box has a gold frame: it stands over the options' labels.
MakeDialog{
  ColorWindow{ name = "ok_full_screen", x = kCenter, y = kCenter, w = 428, h = 188, color = Color(216, 176, 96),
    ColorWindow{ name = "ok_full_box", x = 4, y = 4, w = 420, h = 180, color = Color(58, 44, 30),
      Text{ name = "ok_full_title", x = 20, y = 12, w = 380, h = 36, label = t.title or "#",
        flags = kHAlignCenter + kVAlignCenter, font = { "fonts/serif_bold.mvec", 20, Color(255, 216, 96) } },
      Text{ name = "ok_full_text", x = 20, y = 52, w = 380, h = 64, label = t.body or "#",
        flags = kHAlignCenter + kVAlignCenter, font = { "fonts/serif_bold.mvec", 16, Color(250, 240, 210) } },
      LocusButton{ name = "ok_full_ok", x = 160, y = 126, w = 100, h = 36, command = function() CloseWindow() end,
        Text{ name = "label", w = kMax, h = kMax, label = "ok", flags = kHAlignCenter + kVAlignCenter,
          font = { "fonts/serif_bold.mvec", 18, Color(255, 255, 255) } },
      },
    },
  },
}
