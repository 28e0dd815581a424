-- The trail of a hint spark: small warm motes left where the spark passes
-- (its effect sprite's position), fading quickly behind it. A gActive of
-- false holds the trail back (unset, it always runs). The sprite's up
-- direction carries the trail's fade: (0, -1) upright gives 1; a row of
-- (f, 0) that the hint sparks set gives f.
pAge = Allocate(1)
pLife = Allocate(1)
pFade = Allocate(1)
SetNumParticles(40)
SetTexture("images/sprites/sprite.png")
SetBlendMode(kBlendAdditiveAlpha)

pPosition:Init(dLocus + Vec2(fRange(-4, 4), fRange(-4, 4)))
pScale:Init(fRange(0.06, 0.12))
pLife:Init(fRange(200, 400))
pColor:Init(fPick(Color(1, 0.9, 0.5, 1), Color(1, 1, 0.8, 1)))
pFade:Init(dUp[1] - dUp[2])

pAge:Anim(pAge + fAge())
pColor:Anim(fAlpha(pColor, fFade(pAge / pLife, 1, 1, 0) * pFade))
Anim(fExpire(fGreaterEqual(pAge, pLife)))

local perSecond = NewParticleGenerator()
function Update(seconds)
  if gActive ~= false then CreateParticles(perSecond(60, seconds * 1000)) end
end
