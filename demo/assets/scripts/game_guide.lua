-- The strategy guide, over the whole screen (the book is drawn in screen
-- coordinates).
MakeDialog{ GameGuide{ name = "game_guide", x = 0, y = 0, w = 1024, h = 768 } }
