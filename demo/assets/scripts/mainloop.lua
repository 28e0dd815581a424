-- The demo game's main script: runs as a coroutine from start-up.
Trace = Trace or print
