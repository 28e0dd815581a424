-- The screenshots of the first title, from its first picture.
ob1_count = ob1_count or "0"
MakeDialog{ Ob1{ name = "screenshots", x = 0, y = 0, w = 1024, h = 768 } }
