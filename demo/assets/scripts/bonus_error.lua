-- The bonus part is still locked.
gExtrasMessage = "bonus_error_text"
ReadFile("scripts/extras_message.lua")
