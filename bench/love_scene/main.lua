-- The hidden-object scene of qm_scene_bench drawn by LÖVE 11.4 the way a LÖVE
-- game would: one Image per object picture (the same PNG files), a Font per
-- font and size, printf per paragraph, and three ParticleSystems.
-- Layout and texts mirror bench/hidden_object_scene.h.
-- usage: love bench/love_scene DIR N [FRAMES WARMUP]   (DIR made by "qm_scene_bench make DIR")
local ffi = require("ffi")
ffi.cdef [[
typedef struct { long tv_sec; long tv_nsec; } scene_timespec;
int clock_gettime(int clk, scene_timespec *ts);
]]
local ts = ffi.new("scene_timespec")
local function clock_s(id) ffi.C.clock_gettime(id, ts); return tonumber(ts.tv_sec) + tonumber(ts.tv_nsec) * 1e-9 end
local function now_s() return clock_s(1) end     -- CLOCK_MONOTONIC
local function cpu_s() return clock_s(3) end     -- CLOCK_THREAD_CPUTIME_ID (main thread)
local function process_s() return clock_s(2) end -- CLOCK_PROCESS_CPUTIME_ID

local W, H, PANEL_TOP = 1024, 768, 608
local FONT_DIR = "/usr/share/fonts/truetype/dejavu/"

local function make_objects(n)
    local state = 24681
    local function next(range)
        state = (state * 1664525 + 1013904223) % 4294967296
        return math.floor(state / 4294967296 * range)
    end
    local objects = {}
    for i = 1, n do
        local o = {}
        o.w = 24 + next(97); o.h = 24 + next(97)
        o.x = next(W - o.w); o.y = next(PANEL_TOP - o.h)
        next(16777216) -- the colour, baked into the picture
        objects[i] = o
    end
    return objects
end

local function rgb(hex)
    return { bit.rshift(hex, 16) / 255, bit.band(bit.rshift(hex, 8), 255) / 255, bit.band(hex, 255) / 255, 1 }
end

local paragraphs = {
    { "serif", 30, 0xffd860, 40, 20, 560, "The Clockmaker's Attic" },
    { "sans", 16, 0xf0e8d8, 620, 70, 370,
      "Dust lies thick on the workbench where the old clockmaker left his tools. Somewhere in this attic he hid " ..
      "the pieces of the great clock, and the townsfolk say the hands will turn again only when every piece is " ..
      "found. Look under the cloth, behind the jars, inside the drawers that still open." },
    { "sans", 16, 0xf0e8d8, 620, 290, 370,
      "A candle burns on the windowsill, though nobody has climbed the stairs in years. Its light falls across a " ..
      "shelf of broken music boxes and a map of the river with one bend circled twice in red ink. The floorboards " ..
      "creak; something small moves behind the trunk." },
    { "serif", 18, 0xffe8b0, 40, 620, 620,
      "Brass key, pocket watch, spool of thread, magnifying glass, silver thimble, torn letter, green feather, " ..
      "porcelain bird, iron gear, tin soldier, compass, hourglass, music box, candle snuffer, oil can, pair of " ..
      "spectacles" },
    { "sans", 14, 0xc8e0ff, 700, 630, 300,
      "Hint: the pocket watch is never where the clock says it is. Look for what ticks, then look again where it " ..
      "is quiet." },
}

-- Pictures from outside the game folder: read with io, decoded by LÖVE.
local function read_file(path)
    local f = assert(io.open(path, "rb"))
    local bytes = f:read("*a")
    f:close()
    return love.filesystem.newFileData(bytes, path)
end

local function load_image(dir, name)
    return love.graphics.newImage(love.image.newImageData(read_file(dir .. "/" .. name)))
end

-- Sparks from the candle, dust motes over the room, the candle's glow: the
-- engine's three particle descriptions in LÖVE's terms.
local function make_particles(img)
    local sparks = love.graphics.newParticleSystem(img, 200)
    sparks:setEmissionRate(90)
    sparks:setParticleLifetime(0.6, 1.0)
    sparks:setEmissionArea("uniform", 4, 0)
    sparks:setDirection(-math.pi / 2)
    sparks:setSpread(1.2)
    sparks:setSpeed(60, 120)
    sparks:setLinearAcceleration(0, 160, 0, 160)
    sparks:setSizes(0.15, 0.3)
    sparks:setSizeVariation(1)
    sparks:setColors(1, 0.8, 0.4, 1, 1, 0.8, 0.4, 0)
    local motes = love.graphics.newParticleSystem(img, 400)
    motes:setEmissionRate(40)
    motes:setParticleLifetime(3, 5)
    motes:setEmissionArea("uniform", 512, 300)
    motes:setDirection(-math.pi / 2)
    motes:setSpread(1.2)
    motes:setSpeed(4, 14)
    motes:setSizes(0.2, 0.5)
    motes:setSizeVariation(1)
    motes:setColors(0.9, 0.85, 0.7, 0, 0.9, 0.85, 0.7, 0.5, 0.9, 0.85, 0.7, 0.5, 0.9, 0.85, 0.7, 0)
    local glow = love.graphics.newParticleSystem(img, 64)
    glow:setEmissionRate(20)
    glow:setParticleLifetime(1, 1.5)
    glow:setEmissionArea("uniform", 6, 6)
    glow:setDirection(-math.pi / 2)
    glow:setSpread(0.6)
    glow:setSpeed(4, 10)
    glow:setSizes(2, 3)
    glow:setSizeVariation(1)
    glow:setColors(1, 0.7, 0.3, 0, 1, 0.7, 0.3, 0.25, 1, 0.7, 0.3, 0)
    return {
        { motes, 512, 300, "alpha" },
        { glow, 880, 540, "add" },
        { sparks, 880, 540, "add" },
    }
end

function love.run()
    local args = love.arg.parseGameArguments(arg)
    local dir, n = args[1], tonumber(args[2] or 100)
    local frames, warmup = tonumber(args[3] or 300), tonumber(args[4] or 30)
    local load0, loadCpu0 = now_s(), cpu_s()
    local lg = love.graphics

    local background = load_image(dir, "images/background.png")
    local panel = load_image(dir, "images/panel.png")
    local objects = make_objects(n)
    for i, o in ipairs(objects) do o.img = load_image(dir, "images/objects/obj" .. (i - 1) .. ".png") end
    local fonts, texts = {}, {}
    for _, p in ipairs(paragraphs) do
        local key = p[1] .. p[2]
        if not fonts[key] then
            fonts[key] = lg.newFont(read_file(FONT_DIR .. (p[1] == "serif" and "DejaVuSerif.ttf" or "DejaVuSans.ttf")), p[2])
        end
        texts[#texts + 1] = { font = fonts[key], color = rgb(p[3]), x = p[4], y = p[5], w = p[6], text = p[7] }
    end
    local systems = make_particles(load_image(dir, "images/particle.png"))
    for _ = 1, 188 do for _, s in ipairs(systems) do s[1]:update(0.016) end end
    io.stderr:write(string.format("love scene: %d objects loaded in %.0f ms (main thread %.0f ms CPU)\n", n,
        (now_s() - load0) * 1000, (cpu_s() - loadCpu0) * 1000))

    local draw = lg.draw
    local t0, c0, p0, shot, drawcalls, particles = 0, 0, 0, nil, 0, 0
    return function()
        for f = 0, warmup + frames - 1 do
            if f == warmup then t0, c0, p0 = now_s(), cpu_s(), process_s() end
            love.event.pump()
            for _ in love.event.poll() do end
            for _, s in ipairs(systems) do
                s[1]:update(0.016)
                if f >= warmup then particles = particles + s[1]:getCount() end
            end
            lg.origin()
            lg.clear(0, 0, 0, 1)
            lg.setColor(1, 1, 1, 1)
            draw(background, 0, 0)
            for i = 1, n do local o = objects[i]; draw(o.img, o.x, o.y) end
            draw(panel, 0, PANEL_TOP)
            for _, s in ipairs(systems) do
                lg.setBlendMode(s[4])
                draw(s[1], s[2], s[3])
            end
            lg.setBlendMode("alpha")
            for _, t in ipairs(texts) do
                lg.setFont(t.font)
                lg.setColor(t.color)
                lg.printf(t.text, t.x, t.y, t.w, "left")
            end
            if f == warmup + frames - 1 then
                lg.captureScreenshot(function(data) shot = data end)
                drawcalls = lg.getStats().drawcalls
            end
            lg.present()
        end
        local secs, cpu, pcpu = now_s() - t0, cpu_s() - c0, process_s() - p0

        local p, covered, sum = ffi.cast("uint8_t *", shot:getFFIPointer()), 0, 0
        for k = 0, W * H - 1 do
            local v = p[4 * k] + p[4 * k + 1] + p[4 * k + 2]
            if v ~= 0 then covered = covered + 1 end
            sum = sum + v
        end
        if os.getenv("QM_BENCH_FRAME") then shot:encode("png", "frame.png") end
        local name, version, _, device = lg.getRendererInfo()
        io.write(string.format('INFO love-scene renderer="LOVE on %s, %s %s" coverage=%.4f mean_rgb_sum=%.2f drawcalls=%d\n',
            device, name, version, covered / (W * H), sum / (W * H), drawcalls))
        io.write(string.format("RESULT love-scene scene %d %d %.3f %.3f %.3f %.3f particles=%d\n", n, frames, secs,
            1000 * secs / frames, 1000 * cpu / frames, 1000 * pcpu / frames, math.floor(particles / frames)))
        io.flush()
        return 0
    end
end
