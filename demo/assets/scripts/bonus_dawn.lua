-- The bonus chapter's last picture: dawn over the valley, as a movie over
-- the whole screen; it closes at its end or on Escape, and (by its name
-- "movies") when the player quits the game.
MakeDialog{ Movie{ name = "movies", x = 0, y = 0, w = 1024, h = 768, moviename = "movies/bonus_dawn.ogv", size = kMax } }
