-- The title screen's player button.
gMenuChoice = "player"
