-- The credits, faded in from black; a click fades them out.
MakeDialog{ Credits{ name = "credits", x = 0, y = 0, w = 1024, h = 768 } }
