-- The last flash of a hidden-object entrance whose errand is done: warm
-- motes burst out of the entrance once, drift apart and fade.
SetTexture("images/sprites/sprite.png")
SetBlendMode(kBlendAdditiveAlpha)
RequireVelocity()
pAge = Allocate(1)
SetNumParticles(48)

pPosition:Init(dLocus + f2dRadius(20))
pVelocity:Init(f2dRadius(fRange(30, 70)))
pScale:Init(fRange(0.2, 0.35))
pColor:Init(Color(1, 0.9, 0.6, 1))

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pAge:Anim(pAge + fAge())
pColor:Anim(fAlpha(pColor, fFade(pAge, 1, 1200, 0)))
Anim(fExpire(fGreater(pAge, 1200)))

local timeout = NewTimeout(2)
local burst = true
function Update(seconds)
  if burst then
    CreateParticles(40)
    burst = false
  end
  if timeout(seconds) then Done() end
end
