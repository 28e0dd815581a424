-- The title screen's options button.
gMenuChoice = "options"
