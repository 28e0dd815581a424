-- Shown once over the title screen when the player's preferences file was
-- found damaged and set aside; it tells whether the saved game came back
-- from its copy (the game sets gPrefsRecovered).
ReadFile("scripts/notice.lua")
local recovered = gPrefsRecovered ~= nil and gPrefsRecovered ~= ""
MakeNotice("prefs_notice", "prefs_corrupted_title",
  recovered and "prefs_corrupted_recovered_text" or "prefs_corrupted_text")
