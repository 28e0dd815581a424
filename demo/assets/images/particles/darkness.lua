-- Darkness: a few slow puffs of smoke that curl over the dark corner's
-- shadow until the flashlight finds it; each puff is replaced. The shadow
-- picture makes the corner dark: the puffs only stir it, and being few and
-- small they keep the corner's share of each frame small (every puff's
-- pixels are blended again in every frame).
RequireVelocity()
pAge = Allocate(1)
pLife = Allocate(1)
SetNumParticles(5)
SetTexture("images/sprites/sprite.png")
-- Blended as usual, but the frame keeps its full alpha (saved frames show
-- the smoke as the window does).
SetBlendMode(6)

pPosition:Init(dLocus + Vec2(fRange(-120, 40), fRange(-25, 25)))
pVelocity:Init(Vec2(fRange(-6, 6), fRange(-5, 3)))
pScale:Init(fRange(1.0, 1.5))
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
    CreateParticles(3)
    filled = true
  end
  CreateParticles(perSecond(1.2, seconds * 1000))
end
