-- The title screen's quit button.
PostMessage(CreateNamedMessage(kQuitNow, 'Quit'))
