-- The options dialog of the demo: effects and music volumes with the
-- game's options window over its dialog picture, and a done button that
-- keeps the volumes.
local function Rail(name, y)
  return Slider{
    name = name, x = 200, y = y, w = 260, h = 18,
    railtop = "images/menu/rail_end.png", railmid = "images/menu/rail_mid.png", railbot = "images/menu/rail_end.png",
    sliderimage = "images/menu/thumb.png", sliderrollimage = "images/menu/thumb_hover.png",
  }
end

local function Line(text, y)
  return Text{ x = 60, y = y, w = 130, h = 18, label = text, font = { "fonts/default.mvec", 15, Color(250, 244, 230) } }
end

MakeDialog{
  Window{ name = "options_face", x = kCenter, y = kCenter, w = 560, h = 520,
    Options{ name = "options", w = kMax, h = kMax,
      Text{ name = "options_title", x = 18, y = 12, w = 303, h = 36, label = "#Options", flags = kVAlignCenter,
        font = { "fonts/serif_bold.mvec", 20, Color(255, 216, 96) } },
      Line("#Effects", 170), Rail("sfxlevelslider", 170),
      Line("#Music", 240), Rail("musiclevelslider", 240),
      Text{ name = "versiontext", x = 60, y = 460, w = 150, h = 18, label = "",
        font = { "fonts/default.mvec", 13, Color(200, 190, 170) } },
      LocusButton{ name = "options_done", x = 410, y = 450, w = 90, h = 36, flash = 1,
        command = function() SaveVolumes() CloseMe() end,
        Text{ name = "label", w = kMax, h = kMax, label = "#Done", flags = kHAlignCenter + kVAlignCenter,
          font = { "fonts/serif_bold.mvec", 18, Color(255, 255, 255) } },
      },
    },
  },
}
