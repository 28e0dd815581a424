-- LÖVE mirror of the engine's hidden-object scene benchmark: 1024x768, vsync
-- off, unused modules off.
function love.conf(t)
    t.identity = "qm-scene-bench"
    t.window.title = "scenebench"
    t.window.width, t.window.height = 1024, 768
    t.window.vsync = 0
    t.window.msaa = 0
    t.modules.audio, t.modules.sound, t.modules.joystick = false, false, false
    t.modules.physics, t.modules.video, t.modules.touch = false, false, false
end
