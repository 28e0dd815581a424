-- The title screen's newgame button.
gMenuChoice = "newgame"
