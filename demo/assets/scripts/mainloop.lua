-- The demo game's main script: runs as a coroutine from start-up.
Trace = Trace or print

-- Waits for the dialog's messages until it closes; logs the ones it gets.
local function RunDemoDialog()
  local id = PushModal("demo_dialog")
  ReadFile("scripts/demo_dialog.lua")
  DoFitToChildren()
  while true do
    local m = WaitForMessage()
    if m ~= nil then
      if m.type == kModalClosed then
        if m.name == id then
          break
        end
        gClosedWindows[m.name] = true
      elseif m.type == kTextEditChanged then
        Trace("mainloop: " .. m.name .. " is " .. GetLabel(m.name))
      elseif m.type >= kUserMessageBase then
        Trace("mainloop: message " .. m.name)
      end
    end
    if gClosedWindows[id] then
      gClosedWindows[id] = nil
      break
    end
  end
  local result = gReturnValue
  gReturnValue = nil
  return result
end

-- The start-up screens: splash pictures and the studio logo, the loading
-- card, then the title screen until one of its buttons is pressed.
-- The caption of a title-screen button (the button's click zone lies under it).
local function MenuLabel(name, y, label)
  return Text{ name = name, x = 412, y = y, w = 200, h = 60, label = label, flags = kHAlignCenter + kVAlignCenter,
    font = { "fonts/serif_bold.mvec", 24, Color(255, 244, 214) } }
end

-- The title screen until one of its buttons is pressed; answers the choice.
local function RunMainMenu()
  local id = PushModal("mainmenu")
  MakeDialog{ MainMenu{ name = "mainmenu", x = 0, y = 0, w = 1024, h = 768,
    Text{ name = "title_label", x = 183, y = 60, w = 660, h = 120, label = "app_title",
      flags = kHAlignCenter + kVAlignCenter, font = { "fonts/serif_bold.mvec", 34, Color(255, 216, 96) } },
    MenuLabel("newgame_label", 320, "menu_newgame"),
    MenuLabel("play_label", 400, "menu_play"),
    MenuLabel("quit_label", 480, "menu_quit"),
  } }
  Trace("mainloop: main menu")
  gMenuChoice = nil
  while gMenuChoice == nil do
    WaitForMessage()
  end
  DoPopModal(id)
  Trace("mainloop: main menu chose " .. gMenuChoice)
  return gMenuChoice
end

-- A new game of the demo chapter, until the pause menu leaves it.
local function PlayNewGame()
  gGameClosed = false
  NewGame()
  Trace("mainloop: game started")
  while not gGameClosed do
    WaitForMessage()
  end
  Trace("mainloop: game closed")
end

-- The start-up screens: splash pictures and the studio logo, the loading
-- card (not with --menu), then the title screen; New Game plays and comes
-- back to it.
local function RunIntro()
  if not gDemoMenuFirst then
    SplashWindow({
      { ltype = 1, name = "studio", pic = "images/splash/studio", up = 0.5, down = 0.5, wait = 1.0 },
      { ltype = 2, name = "logo" },
    })
    Trace("mainloop: splash done")
    MainMenuLoading()
    Trace("mainloop: loading done")
  end
  while RunMainMenu() == "newgame" do
    PlayNewGame()
  end
end

return function()
  if gDemoIntro then
    RunIntro()
  end
  -- A nil message arrives once per frame when nothing else does.
  for frame = 1, 60 do
    WaitForMessage()
  end
  Trace("mainloop: 60 frames")
  -- The dialog's pictures and sound load as one group, before it opens.
  Load("scripts/dialog_assets.lua", "dialog")
  Trace("mainloop: dialog open")
  local result = RunDemoDialog()
  Trace("mainloop: dialog closed with " .. tostring(result))
  Unload("scripts/dialog_assets.lua", "dialog")
  -- Launched tasks animate a picture on the screen.
  ReadFile("scripts/demo_tasks.lua")
  local frames = 0
  while true do
    WaitForMessage()
    frames = frames + 1
    if frames == 60 then
      Trace("mainloop: still running")
    end
    -- The generated movie, centred on the screen, two seconds after the dialog.
    if frames == 120 then
      Trace("mainloop: movie " .. (StartMovie("movies/demo.ogv") and "started" or "not started"))
    end
    -- Story dialogue in the letterbox: a line that waits for a click, then a
    -- timed one, then the bars go; then a tip points at the faded picture.
    if frames == 300 then
      Wide_FX(true)
    elseif frames == 380 then
      Wide_FX_ResumeText("dlg_keeper_1", "", "")
    elseif frames == 620 then
      Wide_FX_ResumeText("dlg_keeper_2", "", "3")
    elseif frames == 900 then
      Wide_FX(false)
    elseif frames == 1000 then
      PopUpTutorial({ text = "tip_lantern", pos = { x = 940, y = 110 } }, false)
    end
  end
end
