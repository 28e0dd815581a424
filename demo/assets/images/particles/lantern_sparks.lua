-- The hall lantern's sparks: its flame is failing behind the glass, so
-- only a thin sputter of sparks rises from it.
SparkOrigin = dLocus
SparkRate = 35
dofile("images/particles/sparks.lua")
