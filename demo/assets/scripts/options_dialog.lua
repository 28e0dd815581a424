-- The options dialog of the demo over the game's options window: effects,
-- music and ambience volumes, full screen and mute all, the version, and a
-- done button (an answer button like the questions') that keeps the volumes. A full-screen switch that fails says
-- so in its own dialog.
ReadFile("scripts/answer_button.lua")

local kInk = Color(250, 244, 230)

local function Rail(name, y)
  return Slider{
    name = name, x = 220, y = y, w = 260, h = 18,
    railtop = "images/menu/rail_end.png", railmid = "images/menu/rail_mid.png", railbot = "images/menu/rail_end.png",
    sliderimage = "images/menu/thumb.png", sliderrollimage = "images/menu/thumb_hover.png",
  }
end

local function Line(label, y)
  return Text{ x = 60, y = y - 4, w = 150, h = 26, label = label, flags = kVAlignCenter,
    font = { "fonts/default.mvec", 16, kInk } }
end

-- A check box (off, on, off under the pointer, on under the pointer) with
-- its caption beside it.
local function Check(name, label, y, command)
  return Button{
    name = name, x = 60, y = y, type = 1, sound = "audio/sfx/click.ogg", command = command,
    graphics = { "images/gui/menu/checkbox_0.png", "images/gui/menu/checkbox_on.png",
      "images/gui/menu/checkbox_1.png", "images/gui/menu/checkbox_on2.png" },
  }, Text{ x = 112, y = y, w = 300, h = 40, label = label, flags = kVAlignCenter,
    font = { "fonts/default.mvec", 16, kInk } }
end

local function SwitchFullScreen()
  local result = ToggleFullScreen()
  Trace("options: full screen switch " .. result)
  if result == 1 then
    DisplayDialog{ "scripts/ok_full.lua", body = "#" .. GetString("options_cannot_switch_to_fullscreen_mode_text"),
      title = "#" .. GetString("options_fullscreen_failed_title_text") }
  elseif result == 2 then
    DisplayDialog{ "scripts/ok_full.lua", body = "#" .. GetString("options_cannot_switch_to_windowed_mode_text"),
      title = "#" .. GetString("options_fullscreen_failed_title_text") }
  end
end

local fullBox, fullText = Check("fullscreen", "options_fullscreen", 320, SwitchFullScreen)
local muteBox, muteText = Check("muteall", "options_muteall", 375, function() ToggleSoundMute() end)

MakeDialog{
  Window{ name = "options_face", x = kCenter, y = kCenter, w = 560, h = 520,
    Options{ name = "options", w = kMax, h = kMax,
      Text{ name = "options_title", x = 18, y = 12, w = 303, h = 36, label = "options_title", flags = kVAlignCenter,
        font = { "fonts/serif_bold.mvec", 20, Color(255, 216, 96) } },
      Line("options_effects", 150), Rail("sfxlevelslider", 150),
      Line("options_music", 205), Rail("musiclevelslider", 205),
      Line("options_ambient", 260), Rail("ambientlevelslider", 260),
      fullBox, fullText, muteBox, muteText,
      Text{ name = "versiontext", x = 60, y = 460, w = 150, h = 18, label = "",
        font = { "fonts/default.mvec", 13, Color(200, 190, 170) } },
      AnswerButton("options_done", 410, 450, "options_done", function() SaveVolumes() CloseMe() end),
    },
  },
}
