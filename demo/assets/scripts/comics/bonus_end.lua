-- The bonus chapter's end, after the last page: the morning valley the
-- keeper drove off into stays behind the credits, which roll once, here at
-- the end of the night as at the end of the story.
return function()
  FXCreate({type = "layer", name = "morning"})
  FXCreate({type = "sprite", layer = "morning", name = "sky", texture = "bonus_morning_sky.tex", kusecenter = true})
  FXCreate({type = "sprite", layer = "morning", name = "hills", texture = "bonus_morning_hills.tex", x = -60, y = 330,
            kusecenter = true})
  ShowCredits({}, true)
  coroutine.yield()
  Comics_Finish()
end
