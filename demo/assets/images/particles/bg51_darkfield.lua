-- The rune cellar's dark field: while gActive is true, violet motes of the
-- witch's darkness and warm ones swirl where the flashlight points (the
-- effect's position).
RequireVelocity()
pAge = Allocate(1)
pLife = Allocate(1)
SetNumParticles(120)
SetTexture("images/sprites/sprite.png")
SetBlendMode(kBlendAdditiveAlpha)
gActive = false

pPosition:Init(dLocus + Vec2(fRange(-70, 70), fRange(-70, 70)))
pVelocity:Init(Vec2(fRange(-12, 12), fRange(-10, -2)))
pScale:Init(fRange(0.15, 0.35))
pLife:Init(fRange(1500, 3000))
pColor:Init(fPick(Color(0.45, 0.2, 0.7, 1), Color(0.3, 0.1, 0.5, 1), Color(1, 0.85, 0.5, 1)))

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pAge:Anim(pAge + fAge())
pColor:Anim(fAlpha(pColor, fFade(pAge / pLife, 0, 0.6, 0.5, 0.6, 1, 0)))
Anim(fExpire(fGreaterEqual(pAge, pLife)))

local perSecond = NewParticleGenerator()
function Update(seconds)
  if gActive then CreateParticles(perSecond(30, seconds * 1000)) end
end
