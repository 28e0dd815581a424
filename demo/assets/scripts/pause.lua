-- The in-game pause dialog, opened by the gameplay window with
-- DisplayDialog{"scripts/pause.lua"} while the game's sounds are paused:
-- the glowing band with its caption, the strip, and the panel that slides
-- up with the volume sliders, a resume button and a way back to the main
-- menu (the game manager keeps the game where it is). Escape or a click
-- beside the controls closes it too.
local function Line(text, y)
  return Text{ x = 40, y = y, w = 110, h = 20, label = text, flags = kVAlignCenter,
    font = { "fonts/default.mvec", 16, Color(250, 244, 230) } }
end

local function Rail(name, y)
  return Slider{
    name = name, x = 160, y = y + 1, w = 180, h = 18,
    railtop = "images/menu/rail_end.png", railmid = "images/menu/rail_mid.png", railbot = "images/menu/rail_end.png",
    sliderimage = "images/menu/thumb.png", sliderrollimage = "images/menu/thumb_hover.png",
  }
end

MakeDialog{
  PauseGlow{ name = "pauseglow", x = 0, y = 90, w = 1024, h = 240, MinNebulaCount = 40 },
  Bitmap{ name = "poloska pausi", x = 0, y = 320, image = "images/pause/strip.png" },
  Bitmap{
    name = "pause_face", x = 312, y = 340, image = "images/menu/dialog.png",
    PauseMenu{
      name = "pausemenu", w = 400, h = 260,
      Text{ name = "pause_title", x = 18, y = 12, w = 303, h = 36, label = "pause_title", flags = kVAlignCenter,
        font = { "fonts/serif_bold.mvec", 22, Color(255, 216, 96) } },
      Line("pause_effects", 80), Rail("sfxlevelslider", 80),
      Line("pause_music", 125), Rail("musiclevelslider", 125),
      LocusButton{ name = "pause_resume", x = 40, y = 190, w = 150, h = 40, flash = 1,
        command = function() SaveVolumes() ClosePauseGlow() CloseMe() end,
        Text{ name = "label", w = kMax, h = kMax, label = "pause_resume", flags = kHAlignCenter + kVAlignCenter,
          font = { "fonts/serif_bold.mvec", 20, Color(255, 255, 255) } },
      },
      LocusButton{ name = "pause_menu", x = 210, y = 190, w = 150, h = 40, flash = 1,
        command = function()
          Trace("pause: back to the main menu")
          SaveVolumes() ClosePauseGlow() CloseMe()
          gGameClosed = true
          QuitToMainMenu()
        end,
        Text{ name = "label", w = kMax, h = kMax, label = "pause_menu", flags = kHAlignCenter + kVAlignCenter,
          font = { "fonts/serif_bold.mvec", 20, Color(255, 255, 255) } },
      },
    },
  },
}
