-- The title screen's help button.
gMenuChoice = "help"
