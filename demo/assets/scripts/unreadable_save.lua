-- Shown when a saved game could not be read: the chapter starts afresh and
-- the saved game's text is kept where gUnreadableSave says.
ReadFile("scripts/notice.lua")
MakeNotice("unreadable_notice", "save_unreadable_title", "#" .. GetString("save_unreadable_text", gUnreadableSave or ""))
