-- The title screen's continue button.
gMenuChoice = "continue"
