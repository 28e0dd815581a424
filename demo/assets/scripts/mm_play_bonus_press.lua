-- The bonus chapter's start.
gExtrasMessage = "bonus_soon_text"
ReadFile("scripts/extras_message.lua")
