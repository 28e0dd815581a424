-- The game-mode choice: the window draws its boxes, texts and OK button
-- and closes itself once the choice is stored.
MakeDialog{
  GameMode{ name = "gamemode", x = kCenter, y = kCenter, w = 560, h = 520 },
}
