-- The copy to the desktop failed.
gExtrasMessage = "extras_error_text"
ReadFile("scripts/extras_message.lua")
