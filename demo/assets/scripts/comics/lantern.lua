-- A short comic inside the hall: the corridor and its lantern, and the
-- keeper's line, which goes by itself after a moment.
return function()
  FXCreate({type = "layer", name = "page"})
  FXCreate({type = "sprite", layer = "page", name = "hall", texture = "hall_back.tex",
            x = 0, y = 0, kusecenter = true})
  DialogCreate({avatar = "comics.intro.keeper", text = "comic_lantern_keeper", dur = 1.5}, true)
  coroutine.yield()
  Comics_Finish()
end
