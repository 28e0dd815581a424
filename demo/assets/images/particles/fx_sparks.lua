-- Effect sparks: the sparks fountain at the effect sprite's position.
SparkOrigin = dLocus
dofile("images/particles/sparks.lua")
