-- The extras hub: wallpapers, soundtrack and concept art.
MakeDialog{ Bonus{ name = "extras_hub", x = 0, y = 0, w = 1024, h = 768 } }
