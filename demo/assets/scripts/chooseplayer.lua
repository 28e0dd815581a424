-- The profile chooser: seven player buttons filled by the window, a name
-- entry with a create button and a line that says what the entry refused,
-- delete and OK. The window lists the players
-- through UpdatePlayerChoices; the names arrive as plain text.
local kFont = "fonts/trajanpro.mvec"
local kInk = Color(222, 218, 188)

local function Caption(label, size, flags)
  return Text{ name = "label", w = kMax, h = kMax, label = label, flags = flags or (kHAlignCenter + kVAlignCenter),
    font = { kFont, size, kInk } }
end

local function PlayerButton(i)
  return MainMenuButton{
    name = "button" .. i, x = 40, y = 70 + i * 46, w = 300, h = 40, type = 2, beginGroup = (i == 0),
    sound = "audio/sfx/click.ogg",
    -- Off, on, off under the pointer, on under the pointer.
    graphics = { "images/gui/menu/player_normal.png", "images/gui/menu/player_on.png",
      "images/gui/menu/player_hover.png", "images/gui/menu/player_on_hover.png" },
    Caption("", 20),
  }
end

local function ActionButton(name, label, x, y, command)
  return Button{
    name = name, x = x, y = y, w = 160, h = 44, sound = "audio/sfx/click.ogg", command = command,
    graphics = { "images/gui/menu/b_sm1.png", "images/gui/menu/b_sm2.png", "images/gui/menu/b_sm3.png" },
    Caption(label, 20),
  }
end

function UpdatePlayerChoices(current, count, names)
  for i = 0, 6 do
    local name = names[i + 1]
    SetWindowVisible("button" .. i, name ~= nil)
    if name ~= nil then
      SetLabel2("button" .. i, name)
    end
    SetButtonToggleState("button" .. i, i == current)
  end
  SetWindowVisible("cp_delete", count > 0)
  SetWindowVisible("cp_ok", count > 0)
end

local function CreatePlayer()
  local name = GetLabel("cp_newname")
  if name == "" or GetNumUsers() >= 7 then
    return
  end
  if IsNameInUse(name) then
    SetLabel("cp_notice", GetString("chooseplayer_name_in_use"))
    return
  end
  CreateNewUser(name)
  SetLabel("cp_newname", "")
  gPlayerCreated = true
  SetPlayerChoices()
end

local function DeletePlayer()
  if GetNumUsers() > 0 then
    DeleteUser(GetCurrentSelectedUser())
    SetPlayerChoices()
  end
end

local function Choose()
  if GetNumUsers() > 0 then
    SetCurrentUser(GetCurrentSelectedUser())
    Close_chooseplayer()
  end
end

MakeDialog{
  ChoosePlayerWindow{ name = "chooseplayer", x = kCenter, y = kCenter, w = 560, h = 520,
    Text{ name = "cp_title", x = 18, y = 12, w = 524, h = 40, label = "chooseplayer_title",
      flags = kHAlignCenter + kVAlignCenter, font = { kFont, 28, Color(255, 216, 96) } },
    PlayerButton(0), PlayerButton(1), PlayerButton(2), PlayerButton(3), PlayerButton(4), PlayerButton(5),
    PlayerButton(6),
    Text{ name = "cp_prompt", x = 360, y = 70, w = 180, h = 28, label = "chooseplayer_new_prompt",
      font = { kFont, 18, kInk } },
    ColorWindow{ x = 360, y = 102, w = 180, h = 34, color = Color(24, 18, 12) },
    -- Names of letters and digits, at most ten (the edit's own limit); what
    -- it refuses is said below the create button.
    TextEdit{ name = "cp_newname", x = 366, y = 102, w = 170, h = 34, label = "", flags = kVAlignCenter,
      notice = "cp_notice", noticecharacters = "chooseplayer_name_letters", noticelength = "chooseplayer_name_length",
      noticecut = "chooseplayer_name_cut", font = { "fonts/default.mvec", 18, Color(255, 255, 255) } },
    Text{ name = "cp_notice", x = 360, y = 196, w = 180, h = 58, label = "", flags = kHAlignCenter + kVAlignCenter,
      font = { kFont, 14, Color(255, 200, 120) } },
    ActionButton("cp_create", "chooseplayer_create", 370, 146, CreatePlayer),
    ActionButton("cp_delete", "chooseplayer_delete", 370, 260, DeletePlayer),
    ActionButton("cp_ok", "ok", 370, 440, Choose),
  },
}
SetFocus("cp_newname")
