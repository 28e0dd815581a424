-- Shown when a saved game could not be read: either the game goes on from
-- the saved game's copy (the game sets gSaveRecovered), or the chapter
-- starts afresh and the saved game's text is kept where gUnreadableSave
-- says.
ReadFile("scripts/notice.lua")
local recovered = gSaveRecovered ~= nil and gSaveRecovered ~= ""
MakeNotice("unreadable_notice", "save_unreadable_title",
  recovered and "save_recovered_text" or "#" .. GetString("save_unreadable_text", gUnreadableSave or ""))
