-- Pincers shine: a short burst of gold sparkles whenever the puzzle sets
-- gActive (to true); quiet in between.
SetTexture("images/sprites/sprite.png")
SetBlendMode(kBlendAdditiveAlpha)
RequireVelocity()
pAge = Allocate(1)
SetNumParticles(32)

pPosition:Init(f2dRadius(fRange(0, 40)))
pVelocity:Init(f2dRadius(fRange(4, 12)))
pScale:Init(fRange(0.1, 0.25))

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pAge:Anim(pAge + fAge())
pColor:Anim(fAlpha(Color(1, 0.9, 0.5, 1), fFade(pAge, 0, 200, 1, 900, 0)))
Anim(fExpire(fGreater(pAge, 1000)))

function Update(seconds)
  if gActive then
    CreateParticles(16)
    gActive = false
  end
end
