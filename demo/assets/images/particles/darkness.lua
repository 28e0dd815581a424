-- Darkness: slow puffs of smoke that hang over a dark corner until the
-- flashlight finds it; each puff is replaced. About a dozen nearly opaque
-- puffs rather than many thin ones: each puff's pixels are blended again
-- in every frame, and the corner is as dark with half as many.
RequireVelocity()
pAge = Allocate(1)
pLife = Allocate(1)
SetNumParticles(18)
SetTexture("images/sprites/sprite.png")
-- Blended as usual, but the frame keeps its full alpha (saved frames show
-- the smoke as the window does).
SetBlendMode(6)

pPosition:Init(dLocus + Vec2(fRange(-170, 90), fRange(-40, 45)))
pVelocity:Init(Vec2(fRange(-6, 6), fRange(-5, 3)))
pScale:Init(fRange(2.2, 3.4))
pLife:Init(fRange(2500, 4000))
pColor:Init(Color(0.02, 0.02, 0.05, 1))

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pAge:Anim(pAge + fAge())
pColor:Anim(fAlpha(pColor, fFade(pAge / pLife, 0, 0.75, 0.9, 0.95, 0.9, 0.75, 0)))
Anim(fExpire(fGreaterEqual(pAge, pLife)))

local perSecond = NewParticleGenerator()
local filled = false
function Update(seconds)
  if not filled then
    CreateParticles(12)
    filled = true
  end
  CreateParticles(perSecond(4.3, seconds * 1000))
end
