-- The script commander's own functions: the pieces of Lua text that game
-- code posts for an owner call these. A piece runs as a coroutine, so it
-- may wait between steps.

-- Waits about the given number of seconds (one resume per frame).
function Wait(seconds)
  local frames = (seconds or 0) * 60
  local done = 0
  while done < frames do
    coroutine.yield()
    done = done + 1
  end
end

-- Waits for the given number of frames.
function WaitFrames(count)
  for i = 1, count or 1 do
    coroutine.yield()
  end
end

-- The gameplay window asks for this when the player quits from the GUI; it
-- goes back to the main menu once the game manager binds its way there in
-- this state.
function QuitGame()
  if QuitToMainMenu then
    QuitToMainMenu()
  end
end
