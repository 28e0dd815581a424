-- The first page: the valley from afar. The hills go by under the night
-- sky, the storm's cloud comes over them, lightning lights the page and
-- its thunder shakes it; the keeper's car drives away up the road.
return function()
  StopNowAmbient()
  FXCreate({type = "layer", name = "page"})
  FXCreate({type = "sprite", layer = "page", name = "sky", texture = "bonus_ride_sky.tex", kusecenter = true})
  FXCreate({type = "sprite", layer = "page", name = "cloud", texture = "bonus_storm_cloud.tex", x = -420, y = 110,
            kusecenter = true})
  -- The hills scroll inside a layer set lower on the page.
  FXCreate({type = "layer", layer = "page", name = "hills", y = 190, slayer = 1})
  FXCreate({type = "sprite", layer = "hills", name = "hills1", texture = "bonus_ride_hills.tex", kusecenter = true})
  FXCreate({type = "sprite", layer = "hills", name = "hills2", texture = "bonus_ride_hills.tex", kusecenter = true})
  FXCreate({type = "sprite", layer = "page", name = "cloud_far", texture = "bonus_storm_cloud.tex", x = 1024, y = 120,
            alpha = 0.7, kusecenter = true})
  FXCreate({type = "layer", layer = "page", name = "road", x = -400, y = -130, slayer = 2})
  -- A signpost at the roadside swings in the storm.
  FXCreate({type = "sprite", layer = "page", name = "signpost", texture = "bonus_signpost.tex", x = 860, y = 250,
            kusecenter = true, slayer = 2})
  SpriteSetScaleXY({name = "signpost", scale_x = 0.6, scale_y = 0.6})
  SpriteRotateByWind({name = "signpost", centerx = 80, centery = 300, speed = 2.2, wind_speed = 0.6, amp = 2})
  FXCreate({type = "sprite", layer = "road", name = "car", texture = "bonus_car.tex"})
  FXCreate({type = "sprite", layer = "page", name = "flash", texture = "bonus_flash.tex", alpha = 0, slayer = 3,
            kusecenter = true})
  -- The lightning's light covers the whole page.
  SpriteSetScaleXY({name = "flash", scale_x = 16, scale_y = 12})
  SpriteBlendMode({name = "flash", blendmode = 1})
  BgCycleComics6({bg1 = "hills1", bg2 = "hills2", speed = 60})
  SpriteMoveBySpeed({name = "cloud", dest = {600, 110}, speed = 120})
  SpriteMove_interp({name = "cloud_far", dest = {640, 120}, dur = 5, interp_mode = "linear"})
  -- The storm's cloud swells as it comes.
  SpriteScale_relative({name = "cloud", value = 1.4, dur = 4})
  -- The bars close in on the drive.
  BlackBarsAlpha({dest = 1, vel = 2}, true)
  coroutine.yield()
  CarComics6({name = "car", time = 3}, true)
  coroutine.yield()
  Lightning_simple({name = "flash", start_alpha = 0.9, dest = 0, dur = 0.6})
  -- The lightning's Flash cut-in shows nothing in this player: the flash
  -- sprite above lights the page.
  FlashComics({name = "lightning"})
  CameraTask({type = "layer", name = "page", kill = 1, killtime = 0.8, min_amp = 4, max_amp = 12})
  SpriteTint({name = "hills1", start = {r = 0.8, g = 0.85, b = 1}, dest = {r = 1, g = 1, b = 1}, dur = 0.8})
  SpriteTint({name = "hills2", start = {r = 0.8, g = 0.85, b = 1}, dest = {r = 1, g = 1, b = 1}, dur = 0.8})
  DialogCreate({avatar = "comics.intro.keeper", text = "comic_bonus_storm", dialogtype = "noclick", dur = 2.5}, true)
  coroutine.yield()
  Comics_Finish()
end
