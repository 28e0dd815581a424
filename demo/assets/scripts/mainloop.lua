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

-- A first start asks for a player; a player who has not chosen a game
-- mode yet chooses one.
local function ChoosePlayer()
  if GetNumUsers() == 0 then
    DoModal("scripts/chooseplayer.lua")
    Trace("mainloop: player chosen")
  end
  if GetNumUsers() > 0 and GetGameMode() == 0 then
    DoModal("scripts/gamemode.lua")
    SetGameMode()
    Trace("mainloop: game mode chosen")
  end
end

-- A caption over one of the title screen's buttons.
local function SmallCaption(name, label, x)
  return Text{ name = name, x = x, y = 680, w = 180, h = 50, label = label, flags = kHAlignCenter + kVAlignCenter,
    font = { "fonts/trajanpro.mvec", 18, Color(250, 240, 210) } }
end

local function Caption(name, label, y, color)
  return Text{ name = name, x = 372, y = y, w = 280, h = 56, label = label, flags = kHAlignCenter + kVAlignCenter,
    font = { "fonts/trajanpro.mvec", 24, color or Color(250, 240, 210) } }
end

-- The player's story: "savedlevel" names where it goes on; "startednewgame"
-- says one was begun and not played to its end.
local function StoryInProgress()
  return CurrentUserHasSave() or CurrentUserStartedNewGame()
end

local function ShowContinue()
  local saved = CurrentUserHasSave()
  SetWindowVisible("mm_continue", saved)
  SetWindowVisible("mm_continue_off", not saved)
end

-- New Game over a story in progress asks first; the answer is true when the
-- player wants to start afresh.
local function ConfirmNewGame()
  if not StoryInProgress() then
    return true
  end
  Trace("mainloop: new game asks first")
  local answer = DoModal("scripts/newgame_confirm.lua")
  Trace("mainloop: new game answer " .. tostring(answer))
  return answer == "yes"
end

-- The extras of the title screen's lower buttons, each a dialog over it.
local kExtrasDialogs = {
  extras = "scripts/bonus.lua", bonus = "scripts/bonus_menu.lua", help = "scripts/help.lua",
  -- More Games is the cross-sell screen the bonus chapter ends with.
  credits = "scripts/credits.lua", more = "scripts/xsell.lua",
}

-- The title screen until a game starts (New Game, Continue, the bonus
-- menu's Play) or the game quits: the other buttons open their dialogs
-- above it. Answers the choice.
local function RunMainMenu()
  local id = PushModal("mainmenu")
  MakeDialog{
    MainMenu{ name = "mainmenu", x = 0, y = 0, w = 1024, h = 768,
      -- Inside the title plate's gold edge, with a margin on each side; the
      -- plate lies below the player's sign that swings in at the top right.
      Text{ name = "mm_title_text", x = 206, y = 120, w = 612, h = 120, label = "app_title",
        flags = kHAlignCenter + kVAlignCenter, font = { "fonts/trajanpro.mvec", 36, Color(255, 216, 96) } },
      Caption("mm_newgame", "menu_newgame", 260),
      -- Continue is lit while the player has a story to go on with.
      Caption("mm_continue", "menu_continue", 330),
      Caption("mm_continue_off", "menu_continue", 330, Color(150, 140, 120)),
      Caption("mm_player", "menu_player", 400),
      Caption("mm_options", "menu_options", 470),
      Caption("mm_quit", "menu_quit", 540),
      Caption("mm_extras", "menu_extras", 610),
      SmallCaption("mm_bonus", "menu_bonus", 112),
      SmallCaption("mm_help", "menu_help", 322),
      SmallCaption("mm_credits", "menu_credits", 532),
      SmallCaption("mm_more", "menu_more", 742),
    },
  }
  Trace("mainloop: main menu")
  while true do
    ShowContinue()
    gMenuChoice = nil
    while gMenuChoice == nil do
      WaitForMessage()
    end
    Trace("mainloop: main menu chose " .. gMenuChoice)
    if gMenuChoice == "player" then
      DoModal("scripts/chooseplayer.lua")
      ChoosePlayer()
    elseif gMenuChoice == "quit" then
      -- Yes ends the game from the quit window itself.
      DoModal("scripts/quit.lua")
    elseif gMenuChoice == "newgame" then
      if ConfirmNewGame() then
        break
      end
    elseif gMenuChoice == "continue" then
      if CurrentUserHasSave() then
        break
      end
      Trace("mainloop: no story to continue")
    elseif gMenuChoice == "options" then
      DoModal("scripts/options_dialog.lua")
    elseif kExtrasDialogs[gMenuChoice] then
      DoModal(kExtrasDialogs[gMenuChoice])
      -- The bonus menu's Play closes the menus and starts the bonus chapter.
      if gMenuChoice == "bonusgame" then
        break
      end
    else
      break
    end
  end
  DoPopModal(id)
  return gMenuChoice
end

-- A game until the pause menu leaves it or its game map is played to its
-- end, after everything the map shows; then what follows its end (atEnd).
local function PlayUntilClosed(atEnd)
  while not gGameClosed do
    local m = WaitForMessage()
    if m ~= nil and m.type == kUserMessageBase and m.name == "GameMapFinished" then
      Trace("mainloop: the story is over")
      atEnd()
      break
    end
  end
  Trace("mainloop: game closed")
end

-- The story's end rolls the credits once and opens the bonus chapter: the
-- player is told so. (The bonus chapter rolls them in its last comic.)
local function StoryEnd()
  Trace("mainloop: the credits roll")
  DoModal("scripts/credits_end.lua")
  Trace("mainloop: the bonus chapter is open")
  DoModal("scripts/bonus_open.lua")
end

-- The last of the game played: the studio's other games are shown.
local function ShowOtherGames()
  Trace("mainloop: the cross-sell screen")
  DoModal("scripts/xsell.lua")
end

-- A new game of the demo chapter: the story starts afresh, whatever the
-- player had saved of it.
local function PlayNewGame()
  gGameClosed = false
  ForgetCurrentUserStory()
  NewGame()
  Trace("mainloop: game started")
  PlayUntilClosed(StoryEnd)
end

-- The story from where the player left it; played to its end, the credits
-- roll as they do after a new game.
local function ContinueGame()
  gGameClosed = false
  local level = GetCurrentUserSavedLevel()
  LoadGame(level)
  Trace("mainloop: game continued at " .. level)
  PlayUntilClosed(StoryEnd)
end

-- The bonus chapter, from where the player left it or from its start.
local function PlayBonusGame()
  gGameClosed = false
  if CurrentUserHasBonusSave() then
    LoadBonusGame(GetCurrentUserSavedBonusLevel())
  else
    NewBonusGame()
  end
  Trace("mainloop: bonus game started")
  PlayUntilClosed(ShowOtherGames)
end

-- The start-up screens: the studio's movie and its logo, the loading
-- card and the player's profile (not with --menu), then the title screen;
-- New Game and Continue play and come back to it.
local function RunIntro()
  if not gDemoMenuFirst then
    SplashWindow({
      { ltype = 1, name = "studio", movie = "movies/studio.ogv" },
      { ltype = 2, name = "logo" },
    })
    Trace("mainloop: splash done")
    MainMenuLoading()
    Trace("mainloop: loading done")
    ChoosePlayer()
  end
  while true do
    local choice = RunMainMenu()
    if choice == "newgame" then
      PlayNewGame()
    elseif choice == "continue" then
      ContinueGame()
    elseif choice == "bonusgame" then
      PlayBonusGame()
    else
      break
    end
  end
end

return function()
  -- The title screen is the game; only a start without it (--nointro)
  -- shows the engine's demo dialog.
  if gDemoIntro then
    RunIntro()
    return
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
