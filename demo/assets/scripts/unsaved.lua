-- Shown once when the player's files cannot be written: what is played
-- from now on is not kept. The game gives the reason in gUnsavedReason.
ReadFile("scripts/notice.lua")
MakeNotice("unsaved_notice", "unsaved_title", "#" .. GetString("unsaved_text", gUnsavedReason or ""))
