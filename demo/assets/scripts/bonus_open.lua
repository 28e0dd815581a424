-- Shown once the story has been played to its end and the credits have
-- rolled: the bonus chapter is open now, and where to find it.
ReadFile("scripts/notice.lua")
MakeNotice("bonus_open_notice", "bonus_open_title", "bonus_open_text")
