-- Sparks: a small fountain of warm sparks that jump up from below the
-- emitter, fall back under gravity and fade out over their life. A
-- description that sets SparkOrigin first moves the fountain there, and
-- one that sets SparkRate changes how many jump each second.
RequireVelocity()
pAge = Allocate(1)
pLife = Allocate(1)
SetNumParticles(200)
SetTexture("images/sprites/sprite.png")
SetBlendMode(kBlendAdditiveAlpha)

local spread = Vec2(fRange(-4, 4), 25)
pPosition:Init(SparkOrigin and SparkOrigin + spread or spread)
pVelocity:Init(Vec2(fRange(-50, 50), fRange(-110, -60)))
pScale:Init(fRange(0.08, 0.16))
pLife:Init(fRange(600, 1000))
pColor:Init(fPick(Color(1, 0.85, 0.4, 1), Color(1, 0.6, 0.2, 1), Color(1, 1, 0.7, 1)))

SetUpGravity(160)
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pAge:Anim(pAge + fAge())
pColor:Anim(fAlpha(pColor, fFade(pAge / pLife, 1, 1, 0)))
Anim(fExpire(fGreaterEqual(pAge, pLife)))

local perSecond = NewParticleGenerator()
function Update(seconds)
  CreateParticles(perSecond(SparkRate or 90, seconds * 1000))
end
