-- The comic between the chapter and the road: the lantern carriage drives
-- out under the moon while the keeper and his apprentice speak, then drives
-- off the page. Each wait is a resumable task followed by a yield.
return function()
  PlayMusic("theme")
  FXCreate({type = "layer", name = "page"})
  FXCreate({type = "sprite", layer = "page", name = "road", texture = "comics.intro.road",
            x = 0, y = 110, kusecenter = true})
  FXCreate({type = "sprite", layer = "page", name = "carriage", texture = "comics.intro.carriage",
            x = -360, y = 300, kusecenter = true, slayer = 1})
  SpriteMove({name = "carriage", dest = {330, 300}, dur = 2.5, interp_mode = "linear"}, true)
  coroutine.yield()
  DialogCreate({avatar = "comics.intro.keeper", text = "comic_intro_keeper"}, true)
  coroutine.yield()
  DialogCreate({avatar = "comics.intro.apprentice", text = "comic_intro_apprentice"}, true)
  coroutine.yield()
  SpriteMove({name = "carriage", dest = {1100, 260}, dur = 2.5}, true)
  coroutine.yield()
  Comics_Finish()
end
