-- The quiet pause while the game's window is in the background: the
-- screen dims under one caption. The game takes it away when its window
-- comes back.
MakeDialog{
  Bitmap{ name = "pause_without_menu_dim", x = 0, y = 0, image = "images/extras/guide/blackbg50.png" },
  Text{ name = "pause_without_menu_text", x = 212, y = 344, w = 600, h = 80, label = "GAME_PAUSED_text",
    flags = kHAlignCenter + kVAlignCenter, font = { "fonts/trajanpro.mvec", 40, Color(255, 216, 96) } },
}
