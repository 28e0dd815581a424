-- The studio's other games.
MakeDialog{ More{ name = "more_games", x = 0, y = 0, w = 1024, h = 768 } }
