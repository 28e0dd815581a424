-- The wallpaper viewer; the hub set "wallpaper_count" to the thumbnail.
MakeDialog{ Wallpaper{ name = "wallpapers", x = 0, y = 0, w = 1024, h = 768 } }
