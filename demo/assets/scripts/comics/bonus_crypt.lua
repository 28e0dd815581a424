-- The bonus chapter's last comic, in the crypt under the chapel: the
-- lantern's light glows, chains sway and a spider climbs its thread. The
-- bolt of the tomb's lid turns out and drops, the lid grinds aside in a
-- trickle of dust and the first lantern keeper rises from his tomb as a
-- ghost; the wisp of his lantern circles the keeper's, he speaks, and blurs
-- away into the dark while the bats beat their wings and
-- fly off. The keeper's light fills the vault; the stairs lead back up to the
-- chapel, where the dawn ends the night (and the credits roll after it).
return function()
  -- Down here the ambience is hushed.
  PauseAmbient(true)
  -- The crypt's pictures are the bonus group's; the mill is behind us.
  LoadResGroup({res = "bonus", comics = 1}, false)
  UnloadResGroup({res = "mill", onlypics = 1}, false)
  FXCreate({type = "layer", name = "vault"})
  FXCreate({type = "sprite", layer = "vault", name = "crypt", texture = "bonus_crypt.tex", kusecenter = true})
  FXCreate({type = "sprite", layer = "vault", name = "chain_left", texture = "bonus_chain.tex", x = 220, y = 0,
            kusecenter = true, centerx = 10, centery = 0, slayer = 1})
  FXCreate({type = "sprite", layer = "vault", name = "chain_right", texture = "bonus_chain.tex", x = 800, y = 0,
            kusecenter = true, centerx = 10, centery = 0, slayer = 1})
  FXCreate({type = "sprite", layer = "vault", name = "spider", texture = "bonus_spider.tex", x = 900, y = 120,
            kusecenter = true, slayer = 1})
  -- The lid as the search left it, its five seals back in their places.
  FXCreate({type = "sprite", layer = "vault", name = "lid", texture = "bonus_tomb_lid_sealed.tex", x = 347, y = 380,
            kusecenter = true, slayer = 2})
  FXCreate({type = "sprite", layer = "vault", name = "bolt", texture = "bonus_screw.tex", x = 650, y = 405,
            kusecenter = true, centerx = 8, centery = 8, slayer = 3})
  FXCreate({type = "sprite", layer = "vault", name = "ghost", texture = "bonus_ghost.tex", x = 512, y = 380,
            alpha = 0, kusecenter = true, centerx = 80, centery = 110, slayer = 3})
  -- The lantern's light, and the dust that the lid will shake down.
  FXCreate({type = "sprite", layer = "vault", name = "light", texture = "bonus_lamp_glow.tex", x = 150, y = 460,
            kusecenter = true, centerx = 32, centery = 32, slayer = 4})
  SpriteSetScaleXY({name = "light", scale_x = 4, scale_y = 4})
  SpriteBlendMode({name = "light", blendmode = 1})
  SpriteTint({name = "light", start = {r = 1, g = 1, b = 1}, dest = {r = 1, g = 0.9, b = 0.6}, dur = 1})
  for i, size in ipairs({1, 1.15, 0.9}) do
    FXCreate({type = "sprite", layer = "vault", name = "flame" .. i, texture = "bonus_flame.tex", x = 150, y = 452,
              kusecenter = true, centerx = 10, centery = 30, slayer = 5})
    SpriteSetScaleXY({name = "flame" .. i, scale_x = size, scale_y = size * 1.1})
  end
  SpriteAnimation({spr1 = "flame1", spr2 = "flame2", spr3 = "flame3", fps = 8, loop = 1})
  FXCreate({type = "particle", layer = "vault", name = "dust", luafile = "images/particles/dusty.lua", slayer = 4})
  SpriteScaleAlt({name = "light", dest = 4.4, dur = 0.8, loop = 1, scaletype = 1})
  FXCreate({type = "layer", name = "bats", slayer = 5})
  for i = 1, 4 do
    FXCreate({type = "sprite", layer = "bats", name = "bat" .. i, texture = "task.bat1.xml", x = 380 + 90 * i,
              y = 140 + 20 * i, kusecenter = true, centerx = 48, centery = 24})
  end
  -- The vault's life: chains sway, the spider climbs, the bats hang still.
  SpriteHolderOscillation({name = "chain_left", angle = 0.06, dur = 2.2, looped = 1})
  SpriteTwoPointOscillation({name = "chain_right", dest = {806, 4}, dur = 1.8})
  SpriteOscillation_forward({name = "spider", amp_y = 30, dur = 3, looped = 1})
  SpriteTremor({name = "lid", dur = 0.03, amp = {x = 1, y = 0}})
  -- Something stirs in the tomb: the lid's bolt turns out by itself.
  SpriteScrew({name = "bolt", screw = {0.7, 0}, dur = {0.2, 1}, oscillation = 1})
  BlackBarsAlpha({dest = 1, vel = 2}, true)
  coroutine.yield()
  -- The lid grinds aside.
  CancelledTask({task = "SpriteTremor", sprite_name = "lid"})
  CancelledTask({task = "SpriteScrew", sprite_name = "bolt"})
  SpriteRotateExtended({name = "bolt", dest = 12, speed = 1, ext = 2, posx = 8, posy = 8, coordx = 642, coordy = 397})
  SpriteAccelerateMove({name = "bolt", dest = {650, 540}, speed = 500})
  -- Dust trickles from the grinding lid.
  LinkParticle({name = "dust", x = 512, y = 400})
  ParticleSetVar({name = "dust", varname = "gActive", varvalue = 1})
  SpriteBrakeMove({name = "lid", dest = {560, 380}, speed = 240}, true)
  coroutine.yield()
  SpriteRotateByDur({name = "lid", amp = 0.08, coef = 2, centerx = 165, centery = 25})
  -- The first keeper rises from the tomb.
  SpriteAlpha({name = "ghost", dest = 0.85, dur = 1.2}, false)
  VideoTextScale({tex = "bonus_ghost.tex", num = 3, layer = "vault", dur = 0.8, speed = 2, delay = 0.2, count = 1})
  SpriteMoveAndScale({name = "ghost", dest = {512, 300}, scale = 1.2, dur = 1.2}, true)
  coroutine.yield()
  GhostSprite({name = "ghost", layer = "vault", tex = "bonus_ghost.tex", x = 512, y = 300, r = 12, speed = 1.5})
  GhostSpot({name = "ghost", layer = "vault", nlayer = 2, x = 512, y = 420, dur = 2})
  DialogCreate({avatar = "comics.intro.keeper", text = "comic_bonus_ghost", dialogtype = "noclick", dur = 3,
                special_name = "ghost_line"}, false)
  DialogWaitEnd({task_special_name = "ghost_line"}, true)
  coroutine.yield()
  DialogRemove({name = "ghost_line"})
  -- The wisp of his lantern circles the keeper's light once.
  FXCreate({type = "sprite", layer = "vault", name = "wisp", texture = "chapel.r1_glow.tex", x = 150, y = 330,
            alpha = 0.8, kusecenter = true, centerx = 48, centery = 48, slayer = 4})
  SpriteBlendMode({name = "wisp", blendmode = 1})
  SpriteScaleXY({name = "wisp", scale = {0.6, 0.6}, vel = {0.5, 0.5}})
  SpriteAlphaOscillation({name = "wisp", alpha = {dur = 0.5, min = 0.4, max = 0.9}}, false)
  GhostRotation({name = "wisp", x = 150, y = 460, r = 130, speed = 2.5, destang = 6.28})
  SpriteScaleAndRotate({name = "lid", angle = 0, scale = 1, dur = 0.1})
  Wait({wait_time = 2.6}, true)
  coroutine.yield()
  DialogCreate({avatar = "comics.intro.apprentice", text = "comic_bonus_farewell", dialogtype = "noclick", dur = 2.5}, true)
  coroutine.yield()
  -- He blurs away into the dark; the bats take flight.
  for i = 1, 4 do
    SpritePlay({name = "bat" .. i, play = "fast"})
  end
  CancelledTask({task = "GhostSprite", sprite_name = "ghost"})
  BlurSprite({name = "ghost", layer = "vault", tex = "bonus_ghost.tex", dur = 1.5})
  -- He swells from where he stands: without a centre the task would move
  -- his pivot to his picture's corner and start from scale 1.
  SpriteScaleAndAlpha({name = "ghost", dest = 1.6, dur = 1.5, cur_scale = 1.2, center = {80, 110}})
  SpriteScale({name = "wisp", dest = 0.1, dur = 1.5})
  SpriteProjectileMove({name = "bat1", dest = {1100, -60}, dur = 1.6})
  SpriteMoveExtended({name = "bat2", dur = 1.8, speed = 1, equation = {"420*t", "0-160*t"}})
  SpriteMoveWithBraking({name = "bat3", dest = {-120, 60}, speed = 500})
  SpriteAccelerateMove({name = "bat4", dest = {1150, 300}, speed = 500})
  -- Their wings beat.
  SpriteScaleX({name = "bat1", dest = 0.3, vel = 8, count = 4})
  SpriteCloneScaleX({name = "bat2", dest = 0.3, vel = 8, count = 4})
  SpriteRotateBySpeed({name = "bat3", dest = -0.6, speed = 1.5})
  LayerSetParams({name = "bats", alpha = 0.9})
  Wait({wait_time = 2}, true)
  coroutine.yield()
  FXRemove({type = "layer", name = "bats"})
  FXRemove({type = "sprite", name = "ghost"})
  FXRemove({type = "particle", name = "dust"})
  FXRemove({type = "sprite", name = "wisp"})
  -- The keeper lifts his lantern: its light fills the vault.
  SpriteSetXY({name = "light", x = 512, y = 440})
  SpriteBrakeScaleXY({name = "light", scale = {9, 9}, vel = {8, 8}})
  Wait({wait_time = 1.5}, true)
  coroutine.yield()
  -- The stairs back up: the lantern's light flickers on them.
  PlayVideo({pic = "stairs_light", loop = 1}, false)
  PauseAmbient(false)
  Comics_Finish()
end
