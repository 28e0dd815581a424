-- The copy to the desktop worked.
gExtrasMessage = "extras_ok_text"
ReadFile("scripts/extras_message.lua")
