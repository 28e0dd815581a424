-- Shown each time the player's files cannot be written any more: what is
-- played is held until they can be, and lost if the game ends first (the
-- game gives the reason in gUnsavedReason); and, with no reason, once they
-- can be written again.
ReadFile("scripts/notice.lua")
if gUnsavedReason and gUnsavedReason ~= "" then
  MakeNotice("unsaved_notice", "unsaved_title", "#" .. GetString("unsaved_text", gUnsavedReason))
else
  MakeNotice("unsaved_notice", "saved_again_title", "saved_again_text")
end
