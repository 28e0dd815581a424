-- The concept-art viewer; the hub set "sketch_count" to the thumbnail.
MakeDialog{ Sketches{ name = "sketches", x = 0, y = 0, w = 1024, h = 768 } }
