-- The help pages.
MakeDialog{ Help{ name = "help", x = 0, y = 0, w = 1024, h = 768 } }
