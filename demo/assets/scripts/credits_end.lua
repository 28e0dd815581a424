-- The credits at the end of the story, faded in from black: they roll once
-- and the game goes on by itself; a click ends them sooner.
MakeDialog{ Credits{ name = "credits", x = 0, y = 0, w = 1024, h = 768, once = 1 } }
