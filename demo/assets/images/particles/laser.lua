-- Spray: a fine pale mist that puffs from the nozzle while gActive is true.
RequireVelocity()
pAge = Allocate(1)
SetNumParticles(120)
SetTexture("images/sprites/sprite.png")
SetBlendMode(kBlendAdditiveAlpha)

gActive = false
pPosition:Init(dLocus)
pVelocity:Init(f2dRadius(fRange(20, 70)))
pScale:Init(fRange(0.15, 0.35))
pColor:Init(Color(0.85, 0.9, 1, 1))

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pAge:Anim(pAge + fAge())
pScale:Anim(pScale + fTimeScale(0.3))
pColor:Anim(fAlpha(pColor, fFade(pAge, 0.6, 700, 0)))
Anim(fExpire(fGreater(pAge, 700)))

local perSecond = NewParticleGenerator()
function Update(seconds)
  if gActive then CreateParticles(perSecond(80, seconds * 1000)) end
end
