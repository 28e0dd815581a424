-- Dust: grey crumbs that trickle down from a crumbling object while gActive
-- is set (true; the crypt's comic gives it as 1).
RequireVelocity()
pAge = Allocate(1)
SetNumParticles(40)
SetTexture("images/sprites/sprite.png")
SetBlendMode(kBlendAdditiveAlpha)

gActive = false
pPosition:Init(dLocus)
pVelocity:Init(Vec2(fRange(-15, 15), fRange(10, 40)))
pScale:Init(fRange(0.05, 0.12))
pColor:Init(Color(0.6, 0.55, 0.5, 1))

SetUpGravity(80)
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pAge:Anim(pAge + fAge())
pColor:Anim(fAlpha(pColor, fFade(pAge, 0.8, 900, 0)))
Anim(fExpire(fGreater(pAge, 900)))

local perSecond = NewParticleGenerator()
function Update(seconds)
  if gActive then CreateParticles(perSecond(20, seconds * 1000)) end
end
