-- The second page: from the driver's seat. Trees, posts, bushes and a
-- farmhouse go by as the car shakes on the rough road; the engine coughs,
-- the wheel trembles in the keeper's hands and the car rolls to a stop.
-- Lightning again; a click gets the keeper out into the storm.
local kOutside = {
  {"bg_wood1.pic", "bonus_trees.tex", -1024, 170},
  {"bg_wood2.pic", "bonus_trees.tex", 0, 170},
  {"house1.pic", "bonus_house.tex", -600, 250},
  {"house2.pic", "bonus_house.tex", 120, 260},
  {"beam1_shadow.pic", "bonus_beam.tex", -290, 150},
  {"beam2_shadow.pic", "bonus_beam.tex", 430, 150},
  {"beam1.pic", "bonus_beam.tex", -320, 130},
  {"beam2.pic", "bonus_beam.tex", 400, 130},
  {"bush1_shadow.pic", "bonus_bush.tex", -500, 410},
  {"bush2_shadow.pic", "bonus_bush.tex", 260, 420},
  {"bush1.pic", "bonus_bush.tex", -520, 400},
  {"bush2.pic", "bonus_bush.tex", 240, 410},
}

return function()
  FXCreate({type = "layer", name = "outside"})
  -- The world outside sits a little low in the windscreen.
  LayerSetXY({name = "outside", x = 0, y = 12})
  FXCreate({type = "sprite", layer = "outside", name = "sky", texture = "bonus_ride_sky.tex", kusecenter = true})
  for _, pic in ipairs(kOutside) do
    FXCreate({type = "sprite", layer = "outside", name = pic[1], texture = pic[2], x = pic[3], y = pic[4], slayer = 1,
              kusecenter = true})
  end
  -- The shadows of the posts and bushes are their faint copies.
  for _, shadow in ipairs({"beam1_shadow.pic", "beam2_shadow.pic", "bush1_shadow.pic", "bush2_shadow.pic"}) do
    SpriteSetParams({name = shadow, alpha = 0.35, visible = "true"})
  end
  FXCreate({type = "layer", name = "cabin", slayer = 2})
  FXCreate({type = "sprite", layer = "cabin", name = "car_inside.pic", texture = "bonus_car_inside.tex", kusecenter = true})
  FXCreate({type = "sprite", layer = "cabin", name = "wheel.pic", texture = "bonus_wheel.tex", x = 300, y = 600,
            kusecenter = true, centerx = 150, centery = 150})
  -- The engine's gauge: its needle turns about its foot.
  FXCreate({type = "sprite", layer = "cabin", name = "gauge", texture = "bonus_needle.tex", kusecenter = true,
            slayer = 1})
  SpriteSetCenter({name = "gauge", centerx = 7, centery = 40})
  FXSetXY({name = "gauge", x = 635, y = 530})
  SpriteRotate({name = "gauge", angle = 0.9, dur = 0.6})
  FXCreate({type = "sprite", layer = "cabin", name = "flash", texture = "bonus_flash.tex", alpha = 0, slayer = 3,
            kusecenter = true})
  SpriteSetScaleXY({name = "flash", scale_x = 16, scale_y = 12})
  SpriteBlendMode({name = "flash", blendmode = 1})
  -- The road is rough: the world outside and the cabin shake apart.
  BCHouseTask({layer1 = "outside", layer2 = "cabin", oscradius = 3})
  CarTask({}, true)
  DialogCreate({avatar = "comics.intro.keeper", text = "comic_bonus_engine", dialogtype = "noclick", dur = 2}, false)
  coroutine.yield()
  -- The engine dies: the wheel trembles, lightning and thunder.
  SpriteTremor({name = "wheel.pic", dur = 0.02, amp = {x = 3, y = 2}})
  SpriteRotate({name = "gauge", angle = -0.9, dur = 1.2})
  Lightning_simple({name = "flash", start_alpha = 0.8, dest = 0, dur = 0.5})
  CameraTask({type = "layer", name = "cabin", kill = 1, killtime = 0.6, min_amp = 3, max_amp = 9})
  DialogCreate({avatar = "comics.intro.keeper", text = "comic_bonus_stalled", dialogtype = "noclick", dur = 2.5}, true)
  coroutine.yield()
  -- A click: out into the storm.
  KeyPressed({}, true)
  coroutine.yield()
  Comics_Finish()
end
