-- The studio's shelf of games: eight pictures, each opening its game's page.
-- The page closes itself when its fade-out ends.
MakeDialog{ More{ name = "more", x = 0, y = 0, w = 1024, h = 768 } }
