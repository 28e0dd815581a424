-- The title screen's more button.
gMenuChoice = "more"
