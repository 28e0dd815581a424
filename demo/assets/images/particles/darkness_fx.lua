-- Darkness glints: a few faint violet motes that drift inside the dark.
RequireVelocity()
pAge = Allocate(1)
pLife = Allocate(1)
SetNumParticles(24)
SetTexture("images/sprites/sprite.png")
SetBlendMode(kBlendAdditiveAlpha)

pPosition:Init(dLocus + Vec2(fRange(-150, 70), fRange(-30, 35)))
pVelocity:Init(Vec2(fRange(-10, 10), fRange(-12, -4)))
pScale:Init(fRange(0.1, 0.2))
pLife:Init(fRange(1500, 2500))
pColor:Init(Color(0.5, 0.4, 0.9, 1))

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pAge:Anim(pAge + fAge())
pColor:Anim(fAlpha(pColor, fFade(pAge / pLife, 0, 0.5, 0.5, 1, 0)))
Anim(fExpire(fGreaterEqual(pAge, pLife)))

local perSecond = NewParticleGenerator()
function Update(seconds)
  CreateParticles(perSecond(8, seconds * 1000))
end
