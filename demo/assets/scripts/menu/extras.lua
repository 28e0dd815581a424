-- The title screen's extras button.
gMenuChoice = "extras"
