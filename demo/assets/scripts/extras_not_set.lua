-- The wallpaper reached the desktop folder, but no desktop service here
-- made it the desktop picture.
gExtrasMessage = "extras_not_set_text"
ReadFile("scripts/extras_message.lua")
