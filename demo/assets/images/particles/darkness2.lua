-- Darkness lifting: the smoke breaks up and drifts apart, thinning away
-- within four seconds, with a few warm glints where the light fell.
RequireVelocity()
pAge = Allocate(1)
pLife = Allocate(1)
SetNumParticles(80)
SetTexture("images/sprites/sprite.png")
-- Blended as usual, but the frame keeps its full alpha (saved frames show
-- the smoke as the window does).
SetBlendMode(6)

pPosition:Init(dLocus + Vec2(fRange(-170, 90), fRange(-40, 45)))
pVelocity:Init(Vec2(fRange(-60, 60), fRange(-45, 20)))
pScale:Init(fRange(2.0, 3.0))
pLife:Init(fRange(1500, 3500))
pColor:Init(Color(0.02, 0.02, 0.05, 1))

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pAge:Anim(pAge + fAge())
pScale:Anim(pScale + fTimeScale(0.4))
pColor:Anim(fAlpha(pColor, fFade(pAge / pLife, 0.35, 1, 0)))
Anim(fExpire(fGreaterEqual(pAge, pLife)))

local burst = true
local timeout = NewTimeout(4)
function Update(seconds)
  if burst then
    CreateParticles(70)
    burst = false
  end
  if timeout(seconds) then Done() end
end
