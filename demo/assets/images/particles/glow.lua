-- Glow: soft motes on a ring around the emitter, turning slowly through the
-- hues while they drift outwards; a burst of them, then the effect is done.
SetTexture("images/sprites/sprite.png")
SetBlendMode(kBlendAdditiveAlpha)
RequireVelocity()
pAge = Allocate(1)
pHue = Allocate(1)
SetNumParticles(64)

pPosition:Init(f2dRadius(20))
pVelocity:Init(f2dRadius(fRange(8, 20)))
pUp:Init(f2dRotation(fRange(0, 6.2831853)) * -1)
pHue:Init(fOpenCycle(0, 1, 16))
pScale:Init(fRange(0.2, 0.35))

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pAge:Anim(pAge + fAge())
pHue:Anim(pHue + fTimeScale(0.25))
pColor:Anim(fAlpha(fHsl(Color(pHue, 0.8, 0.6, 1)), fFade(pAge, 0, 300, 0.8, 1500, 0)))
Anim(fExpire(fGreater(pAge, 1800)))

local timeout = NewTimeout(2)
local burst = true
function Update(seconds)
  if burst then
    CreateParticles(48)
    burst = false
  end
  if timeout(seconds) then Done() end
end
