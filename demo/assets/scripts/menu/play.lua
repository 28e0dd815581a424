-- The title screen's play button.
gMenuChoice = "play"
