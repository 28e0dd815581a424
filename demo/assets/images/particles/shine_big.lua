-- The sparkle over a hidden-object entrance: warm stars wink on and off
-- over a wide patch for as long as the entrance waits.
RequireVelocity()
pAge = Allocate(1)
pLife = Allocate(1)
SetNumParticles(60)
SetTexture("images/sprites/sprite.png")
SetBlendMode(kBlendAdditiveAlpha)

pPosition:Init(dLocus + Vec2(fRange(-70, 70), fRange(-110, 110)))
pVelocity:Init(Vec2(fRange(-6, 6), fRange(-14, -4)))
pScale:Init(fRange(0.12, 0.3))
pLife:Init(fRange(700, 1400))
pColor:Init(fPick(Color(1, 0.95, 0.7, 1), Color(1, 0.85, 0.45, 1), Color(1, 1, 0.9, 1)))

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pAge:Anim(pAge + fAge())
pColor:Anim(fAlpha(pColor, fFade(pAge / pLife, 0, 0.3, 1, 0.7, 0)))
Anim(fExpire(fGreaterEqual(pAge, pLife)))

local perSecond = NewParticleGenerator()
function Update(seconds)
  CreateParticles(perSecond(30, seconds * 1000))
end
