-- A rune sign breaking: one burst of bright sparks flying apart from the
-- effect's position each time gActive is set to true.
RequireVelocity()
pAge = Allocate(1)
pLife = Allocate(1)
SetNumParticles(60)
SetTexture("images/sprites/sprite.png")
SetBlendMode(kBlendAdditiveAlpha)
gActive = false

pPosition:Init(dLocus)
pVelocity:Init(Vec2(fRange(-160, 160), fRange(-160, 160)))
pScale:Init(fRange(0.1, 0.25))
pLife:Init(fRange(500, 900))
pColor:Init(fPick(Color(1, 0.8, 0.3, 1), Color(1, 1, 0.9, 1)))

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pAge:Anim(pAge + fAge())
pColor:Anim(fAlpha(pColor, fFade(pAge / pLife, 1, 1, 0)))
Anim(fExpire(fGreaterEqual(pAge, pLife)))

function Update(seconds)
  if gActive then
    CreateParticles(50)
    gActive = false
  end
end
