-- A picture in a window of its own, moved, faded and scaled by launched
-- tasks (the task launcher's globals), along the top of the screen window.
-- The window also carries the story-dialogue letterbox that the main script
-- shows a little later, and a tip points at the picture after that.
MakeDialog{
  TaskStageWindow{
    name = "task_stage", x = 0, y = 0, w = 1024, h = 768, image = "images/sprites/sprite.png",
    sprite = "star", spritex = 700, spritey = 110,
  },
}
SpriteMove({ name = "star", dest = { 940, 110 }, dur = 2, interp_mode = "linear" })
SpriteAlpha({ name = "star", dest = 0.3, dur = 2 })
SpriteScale({ name = "star", dest = 0.5, dur = 2 })
