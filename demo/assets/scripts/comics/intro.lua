-- The comic between the chapter and the road: the lantern carriage drives
-- out under the moon while the keeper and his apprentice speak, then drives
-- off the page. Snow blows across the road, clouds and mist drift, and the
-- waystation's bell lantern rings until the carriage has pulled up. Each
-- wait is a resumable task followed by a yield.

-- Four flakes, each in a layer of its own so that they share one path at
-- different places, set off at different points of it.
local function Snow()
  for i = 1, 4 do
    SnowFlake({name = "flake" .. i, elapsedtime = (i - 1) * 1.5})
  end
end

return function()
  PlayMusic("theme")
  FXCreate({type = "layer", name = "page"})
  FXCreate({type = "sprite", layer = "page", name = "road", texture = "comics.intro.road",
            x = 0, y = 110, kusecenter = true})
  FXCreate({type = "sprite", layer = "page", name = "cloud_far", texture = "comics.intro.cloud",
            x = -210, y = 140, kusecenter = true})
  FXCreate({type = "sprite", layer = "page", name = "cloud", texture = "comics.intro.cloud",
            x = 90, y = 175, kusecenter = true})
  FXCreate({type = "sprite", layer = "page", name = "mist", texture = "comics.intro.mist",
            x = -1024, y = 330, kusecenter = true})
  FXCreate({type = "sprite", layer = "page", name = "post", texture = "comics.intro.post",
            x = 805, y = 222, kusecenter = true})
  FXCreate({type = "sprite", layer = "page", name = "glow", texture = "comics.intro.glow",
            x = 752, y = 223, alpha = 0, kusecenter = true})
  SpriteBlendMode({name = "glow", blendmode = 1})
  FXCreate({type = "sprite", layer = "page", name = "carriage", texture = "comics.intro.carriage",
            x = -360, y = 300, kusecenter = true, slayer = 1})
  local offsets = {{-200, -140}, {-60, -190}, {60, -120}, {-130, -170}}
  for i, at in ipairs(offsets) do
    FXCreate({type = "layer", name = "snow" .. i, x = at[1], y = at[2], slayer = 2})
    FXCreate({type = "sprite", layer = "snow" .. i, name = "flake" .. i, texture = "comics.intro.flake",
              kusecenter = true, centerx = 16, centery = 16})
  end
  Snow()
  ForestTask({pic1 = "cloud_far", pic2 = "cloud", pic3 = "mist", speed1 = 10, speed2 = 40})
  SpriteMove({name = "carriage", dest = {330, 300}, dur = 2.5, interp_mode = "linear", special_name = "arrive"}, true)
  PhoneTask({name = "glow", task_special_name = "arrive"})
  coroutine.yield()
  DialogCreate({avatar = "comics.intro.keeper", text = "comic_intro_keeper"}, true)
  coroutine.yield()
  Snow()
  DialogCreate({avatar = "comics.intro.apprentice", text = "comic_intro_apprentice"}, true)
  coroutine.yield()
  SpriteMove({name = "carriage", dest = {1100, 260}, dur = 2.5}, true)
  coroutine.yield()
  Comics_Finish()
end
