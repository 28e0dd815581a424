-- A still full-screen picture with some text, for the game's idle CPU figures.
function love.conf(t)
    t.identity = "qm-still-bench"
    t.window.title = "stillbench"
    t.window.width, t.window.height = 1024, 768
    t.window.vsync = 0
    t.modules.audio, t.modules.sound, t.modules.joystick, t.modules.physics = false, false, false, false
end
