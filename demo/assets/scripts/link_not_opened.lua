-- A web page that nothing on this computer would open (no browser): the
-- address, so that the player can visit it another way. The game gives it
-- in gUnopenedLink.
gExtrasMessage = "#" .. GetString("link_not_opened_text", gUnopenedLink or "")
ReadFile("scripts/extras_message.lua")
