-- The bonus menu's Play: the bonus chapter. This script's window and the
-- bonus menu close; the title screen's loop then starts the chapter.
gMenuChoice = "bonusgame"
CloseWindow()
CloseMe()
