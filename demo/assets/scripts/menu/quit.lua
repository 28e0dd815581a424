-- The title screen's quit button: the quit window asks first.
gMenuChoice = "quit"
