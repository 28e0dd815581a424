-- Shown once, on the first screen after the loading ones, when the player's
-- preferences file was found damaged and set aside: where it is kept
-- (gPrefsAside) and whether the saved game came back from its copy (the
-- game sets gPrefsRecovered).
ReadFile("scripts/notice.lua")
local recovered = gPrefsRecovered ~= nil and gPrefsRecovered ~= ""
MakeNotice("prefs_notice", "prefs_corrupted_title",
  "#" .. GetString(recovered and "prefs_corrupted_recovered_text" or "prefs_corrupted_text", gPrefsAside or ""))
