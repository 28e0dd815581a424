-- LÖVE showing a still 1024x768 picture with a line of text, 60 frames a
-- second, drawn every frame as a LÖVE game draws it (see bench/README.md).
local picture, font
function love.load()
    local data = love.image.newImageData(1024, 768)
    data:mapPixel(function(x, y) return x / 1024, y / 768, (x * y % 251) / 251, 1 end)
    picture, font = love.graphics.newImage(data), love.graphics.newFont(28)
end
function love.draw()
    love.graphics.draw(picture, 0, 0)
    love.graphics.setFont(font)
    love.graphics.printf("A still picture with some text on it.", 0, 360, 1024, "center")
end
function love.run()
    if love.load then love.load() end
    local tick, next = 1 / 60, love.timer.getTime()
    return function()
        love.event.pump()
        for name in love.event.poll() do if name == "quit" then return 0 end end
        love.graphics.origin(); love.graphics.clear(0, 0, 0); love.draw(); love.graphics.present()
        next = next + tick
        local wait = next - love.timer.getTime()
        if wait > 0 then love.timer.sleep(wait) else next = love.timer.getTime() end
    end
end
