-- The title screen's bonus button.
gMenuChoice = "bonus"
