-- Shine: a short twinkle of warm motes where a picture dissolves.
SparkOrigin = dLocus
dofile("images/particles/glow.lua")
