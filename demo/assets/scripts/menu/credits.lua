-- The title screen's credits button.
gMenuChoice = "credits"
