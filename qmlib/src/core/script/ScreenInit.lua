-- The window language: the globals with which window and dialog scripts
-- describe windows, run modal dialogs, wait for messages, show splash screens
-- and drive 2D animations. Run once in every window-script state after the
-- native functions (GenericCreate, PushModal, HandleGetMessage ...) exist.

-- Text alignment bits (added together).
kHAlignLeft = 0
kHAlignCenter = 1
kHAlignRight = 2
kVAlignTop = 0
kVAlignCenter = 4
kVAlignBottom = 8
kNoWrap = 16

-- Button alignment and types.
kPushButtonAlignment = kHAlignCenter + kVAlignCenter
kRadioButtonAlignment = kHAlignLeft + kVAlignCenter
kToggleButtonAlignment = kHAlignCenter + kVAlignCenter
kPush = 0
kToggle = 1
kRadio = 2

kAllLayers = -1

-- Layout values for positions and sizes, relative to the parent.
kCenter = 80000
kMax = 160000

kDefault = 128

-- Message types.
kGeneric = 0
kCloseWindow = 1
kDefaultAction = 2
kButtonPress = 3
kPressAnyKey = 4
kQuitNow = 5
kModalClosed = 6
kTextEditChanged = 7
kCommandOnly = 8
kSliderValChanged = 9
kSliderMouseUp = 10
kSliderPageUp = 11
kSliderPageDown = 12
kLowMemoryWarning = 13
kUserMessageBase = 1000

-- Setting and host keys.
kCmdLine = "cmdline"
kLevel = "level"
kSubLevel = "sublevel"
kPause = "pause"
kMute = "mute"
kBreakNow = "breaknow"
kScore = "score"
kGameMode = "gamemode"
kGameOver = "gameover"
kRestartButton = "restartbutton"
kSystemMode = "systemmode"
kCheatMode = "cheatmode"
kComputerId = "computerid"
kInstallKey = "installkey"
kGameName = "gamename"
kGameVersion = "version"
kEncryptionKey = "encryptionkey"
kHiscoreLocalOnly = "hiscorelocal"
kHiscoreAnonymous = "hiscoreanon"

-- Animation frame times.
kTimePause = -1
kTimeDefault = -2

-- Global state.
gMessageQueue = {}
gCommandQueue = {}
gClosedWindows = {}
gReturnValue = nil
gDeferredCommand = nil
gDialogTable = {}
gCurrentDefaultStyle = {}
gParent = {}
gBeginGroup = 0
gCurID = 100
idtable = {}
gAnimData = {}

local delayedUnloads = {}

-- Window construction ------------------------------------------------------

function Creating(name, t)
end

function CustomCreator(t)
end

function MakeDialog(t)
  local style = gCurrentDefaultStyle
  if t.name ~= nil and t.name ~= "" then
    SetWindowName(t.name)
  end
  for _, command in ipairs(t) do
    command()
  end
  SetDefaultStyle(style)
  if t.typename ~= nil then
    PostCreate(t, t.typename)
  end
end

function DoWindow(t)
  t.beginGroup = gBeginGroup
  gBeginGroup = 0
  GenericCreate(t)
  MakeDialog(t)
  PopWindow()
end

function Group(t)
  return function() MakeDialog(t) end
end

function SetBeginGroup()
  gBeginGroup = 1
end

function BeginGroup()
  return function() SetBeginGroup() end
end

function SetDefaultStyle(style)
  gCurrentDefaultStyle = style
end

function SetStyle(style)
  return function() SetDefaultStyle(style) end
end

function AppendStyle(style)
  return function()
    style.parent = gCurrentDefaultStyle
    SetDefaultStyle(style)
  end
end

function ModifyStyle(style)
  return function()
    for k, v in pairs(style) do
      gCurrentDefaultStyle[k] = v
    end
  end
end

function PopStyle()
  return function()
    if gCurrentDefaultStyle.parent ~= nil then
      SetDefaultStyle(gCurrentDefaultStyle.parent)
    end
  end
end

function GetTag(t, tag, traverse)
  if t[tag] ~= nil then
    return t[tag]
  end
  if not traverse then
    return GetTag(gCurrentDefaultStyle, tag, true)
  end
  if t.parent ~= nil then
    return GetTag(t.parent, tag, true)
  end
  return nil
end

function SetFocus(name)
  RealSetFocus(name)
end

function SetDefault(name)
  return function() end
end

function SelectLayer(layer)
  return function() DoSelectLayer(layer) end
end

function FitToChildren()
  return function() DoFitToChildren() end
end

function DistributeX(n)
  local result = {}
  for i = 1, n do
    result[i] = i / (n + 1) * gDialogWidth
  end
  return result
end

function DistributeY(n)
  local result = {}
  for i = 1, n do
    result[i] = i / (n + 1) * gDialogHeight
  end
  return result
end

function SetBitmap(name, image, scale)
  if scale == nil then
    scale = 1
  end
  _SetBitmap(name, image, scale)
end

function RegisterHotkey(hotkey, button)
  if hotkey ~= nil and button ~= nil then
    _RegisterHotkey(hotkey, button)
  end
end

function GetString(id, p1, p2, p3, p4, p5)
  local function text(p)
    if p == nil then
      return ""
    end
    return tostring(p)
  end
  return _GetString(id, text(p1), text(p2), text(p3), text(p4), text(p5))
end

function SetState(key, value)
  if value == true then
    value = 1
  elseif value == false then
    value = 0
  end
  _SetState(tostring(key), tostring(value))
end

function Color(r, g, b, a)
  if a == nil then
    return {r / 255, g / 255, b / 255, 1}
  end
  return {r / 255, g / 255, b / 255, a / 255}
end

function FColor(r, g, b, a)
  if a == nil then
    a = 1
  end
  return {r, g, b, a}
end

function Push(window)
  table.insert(gParent, 1, window)
end

function Pop()
  table.remove(gParent, 1)
end

-- Messages and waiting -----------------------------------------------------

function WaitForMessage(delay, deferQueue)
  while true do
    if not deferQueue and #gMessageQueue > 0 then
      return table.remove(gMessageQueue)
    end
    local message, command = HandleGetMessage(delay)
    if command ~= nil then
      gYieldResult = command()
    elseif #gCommandQueue > 0 then
      local queued = table.remove(gCommandQueue)
      gYieldResult = queued()
      if message ~= nil then
        table.insert(gMessageQueue, message)
      end
    else
      return message
    end
  end
end

function FlushMessages()
  while HandleGetMessage(1) ~= nil do
  end
  gCommandQueue = {}
  gMessageQueue = {}
end

function Pause(time, waitForKey)
  if waitForKey == nil then
    waitForKey = false
  end
  local finish = GetTimer() + time
  while GetTimer() < finish do
    local m = WaitForMessage(finish - GetTimer(), true)
    if m ~= nil then
      if waitForKey and m.type == kPressAnyKey then
        return
      end
      table.insert(gMessageQueue, m)
    end
  end
end

function Yield(...)
  return coroutine.yield(...)
end

function GetClosure(f, ...)
  local args = {...}
  local count = select("#", ...)
  return function() return f(unpack(args, 1, count)) end
end

-- Modal flow ---------------------------------------------------------------

function ReadFile(file)
  dofile(file)
end

function WaitForCloseMessage(id)
  while true do
    local m = WaitForMessage()
    if m ~= nil then
      gLastMessage = m
      if m.type == kModalClosed then
        if m.name == id then
          return
        end
        gClosedWindows[m.name] = true
      end
    end
    if gClosedWindows[id] then
      gClosedWindows[id] = nil
      return
    end
  end
end

-- Runs a dialog's script in its modal window. An error in it is logged
-- with its file and line and closes the dialog (false), so the script that
-- opened it goes on: raised, it ended that script and left the dialog's
-- empty window over the screen for good. A script being ended keeps ending.
local function ReadDialogFile(file, id)
  local ok, err = pcall(ReadFile, file)
  if ok then
    return true
  end
  if type(err) == "string" and string.find(err, "script ended while waiting", 1, true) then
    error(err, 0)
  end
  _ALERT(err)
  DoPopModal(id)
  return false
end

function DoModal(file)
  local id = PushModal(file)
  if not ReadDialogFile(file, id) then
    return nil
  end
  DoFitToChildren()
  WaitForCloseMessage(id)
  local result = gReturnValue
  gReturnValue = nil
  return result
end

function DisplayDialog(t)
  local file = t[1]
  if file == nil or file == "" then
    DebugOut("DisplayDialog called with empty script; aborting")
    return
  end
  local id = PushModal(file)
  gDialogTable = t
  if not ReadDialogFile(file, id) then
    return nil
  end
  WaitForCloseMessage(id)
  local result = gReturnValue
  gReturnValue = nil
  return result
end

function DoMainWindow(file)
  local id = PushModal(file)
  local depth = GetWindowDepth()
  if not ReadDialogFile(file, id) then
    return
  end
  DoFitToChildren()
  repeat
    gLastMessage = WaitForMessage()
  until GetWindowDepth() < depth
end

function ModalReturn(value)
  gReturnValue = value
end

function CloseWindow(value)
  PostMessage(CreateCloseMessage())
  if value ~= nil then
    ModalReturn(value)
  end
end

function PopModal(name)
  DoPopModal(name)
end

function SwapToModal(file)
  ClearModalChildren()
  ReadFile(file)
  DoFitToChildren()
end

-- Movies and splash screens: the movie functions run outside the coroutine.

local function Deferred(f)
  gDeferredCommand = f
  return coroutine.yield()
end

function StartMovie(movie, translate, allowinput)
  DebugOut("StartMovie: Movie:" .. tostring(movie) .. " Translate:" .. tostring(translate) ..
           "  AllowInput:" .. tostring(allowinput))
  local result = Deferred(function() return _StartMovie(movie, translate, allowinput) end)
  DebugOut("StartMovie xResult = " .. tostring(result))
  return result
end

function IsMoviePlaying()
  return Deferred(function() return _IsMoviePlaying() end)
end

function SetMovieVariable(name, value)
  return Deferred(function() return _SetMovieVariable(name, value) end)
end

function GetMovieVariable(name, default)
  return Deferred(function() return _GetMovieVariable(name, default) end)
end

function DisplaySplash(movie, graphic, time)
  local id = PushModal("DisplaySplash")
  local translate = GetTag({}, "translate") or false
  local allowInput = GetTag({}, "allowInput") or false
  inMovie = StartMovie(movie, translate, allowInput)
  local finish = GetTimer() + time
  local disableAbort = GetTag({}, "disableAbort") or false
  if not inMovie then
    local overlay = GetTag({}, "splashoverlay") or Group({})
    if graphic == nil then
      PopModal(id)
      return
    end
    MakeDialog{Bitmap{name = "splashimage", image = graphic, autoscale = true, overlay}}
    UpdateWindow()
    Pause(50)
    UpdateWindow()
    Pause(50)
  end
  if inMovie or ImageLoaded("splashimage") then
    while true do
      local m = WaitForMessage(1)
      if not inMovie and GetTimer() > finish then
        DebugOut("timeout!")
        break
      end
      if m ~= nil then
        if m.type == kCloseWindow then
          DebugOut("message == kCloseWindow")
          break
        elseif m.type == kModalClosed then
          if m.name == id then
            DebugOut("message == kModalClosed")
            break
          end
          gClosedWindows[m.name] = true
        elseif m.type == kPressAnyKey and not disableAbort then
          break
        end
      end
      if inMovie and not IsMoviePlaying() then
        break
      end
    end
  end
  if inMovie then
    StopMovie()
  end
  PopModal(id)
end

-- Assets -------------------------------------------------------------------

function Load(spec, tag)
  _Load(spec, tag or "")
end

function Unload(spec, tag)
  _Unload(spec, tag or "")
end

function DelayedUnload(spec, tag)
  table.insert(delayedUnloads, {spec, tag})
end

-- The list is emptied before the unloads: mends a second Flush that unloaded
-- the same pairs again after an Unload in the first one raised an error.
function Flush()
  local list = delayedUnloads
  delayedUnloads = {}
  for _, entry in ipairs(list) do
    Unload(entry[1], entry[2])
  end
end

-- Animation commands (thisAnim is set by the animation player) --------------

function Gosub(timeline, keyframe)
  table.insert(thisAnim.stack, thisAnim.current)
  thisAnim.switchtotimeline = timeline
  if keyframe ~= nil then
    thisAnim.jumpto = keyframe
  end
end

function Returnsub()
  if #thisAnim.stack == 0 then
    _ALERT("Error! Animation stack empty, but Returnsub() was called!")
    return
  end
  local r = table.remove(thisAnim.stack)
  thisAnim.switchtotimeline = r.a
  thisAnim.jumpto = r.kf + 1
end

function GotoFrame(frame)
  thisAnim.jumpto = frame
end

function GotoTimeline(timeline, keyframe)
  thisAnim.switchtotimeline = timeline
  if keyframe ~= nil then
    thisAnim.jumpto = keyframe
  end
end

-- Hosts this platform does not have: empty stubs ----------------------------

local function Nothing() end
local function Zero() return 0 end

FB_SetState = Nothing
Facebook_PostNewsStream = Nothing
Facebook_PostPhoto = Nothing
Facebook_FriendList = Nothing
FBPauseAudio = Nothing
Facebook_TriggerMedalPopup = Nothing
Facebook_StartLogin = Nothing
Facebook_UpdateLogin = Nothing
Facebook_StopLogin = Nothing
Facebook_StartLogout = Nothing
Facebook_UpdateLogout = Nothing
Facebook_StopLogout = Nothing
Facebook_IsLoggedIn = Nothing
Facebook_SaveCurrentUser = Nothing
Facebook_LogoutCurrentUser = Nothing
Facebook_RemoveRequest = Nothing
SetGlobalIntPreference = Nothing
CommitQueuedSaves = Nothing
FB_GetScreenWidth = Zero
FB_GetScreenHeight = Zero
GetModalWindowTime = Zero
GetGlobalIntPreference = Zero
function FB_GetTopModalWindow() return "" end
function IsModalWindowOpen() return false end
function Facebook_IsVersionTwo() return false end
