-- The particle language: arithmetic on members and values and calls of the
-- particle functions build expression trees; Init and Anim statements hand
-- them to the compiler, which appends them to the creation or update program.

kBlendNormal = 0
kBlendOpaque = 1
kBlendAdditiveAlpha = 2
kBlendSubtractive = 3
kBlendMultiplicative = 4
kBlendMode = "blendmode"

-- Lua passes the operand of a unary minus twice; negation takes one.
local function Operators(mt)
  mt.__lt = function(...) return CreateValue("lt", {...}) end
  mt.__le = function(...) return CreateValue("le", {...}) end
  mt.__add = function(...) return CreateValue("add", {...}) end
  mt.__sub = function(...) return CreateValue("sub", {...}) end
  mt.__div = function(...) return CreateValue("div", {...}) end
  mt.__mul = function(...) return CreateValue("mul", {...}) end
  mt.__unm = function(a) return CreateValue("unm", {a}) end
end

ValueMT = {}
Operators(ValueMT)
ValueMT.__index = function(value, key)
  if type(key) == "number" then return CreateValue("vindex", {value, key}) end
  return ValueMT[key]
end

function CreateValue(name, args)
  t = {cmd = name, params = args}
  setmetatable(t, ValueMT)
  return t
end

Operators(ParticleMemberMT)
ParticleMemberMT.__index = function(member, key)
  if type(key) == "number" then
    base, size = GetParticleMemberParts(member)
    return CreateValue("index", {base, key})
  end
  return ParticleMemberMT[key]
end

-- Locals here: a statement leaves a description's own globals base and
-- size as they were.
function ParticleMemberMT.Init(member, p)
  local base, size = GetParticleMemberParts(member)
  CompileParameters({CreateValue("assign", {p, base, size})})
  AccumulateInitStream()
end

function ParticleMemberMT.Anim(member, p)
  local base, size = GetParticleMemberParts(member)
  CompileParameters({CreateValue("assign", {p, base, size})})
  AccumulateAnimStream()
end

function fGreater(a, b) return fLess(b, a) end
function fGreaterEqual(a, b) return fLessEqual(b, a) end

function Init(statement)
  CompileParameters({statement})
  AccumulateInitStream()
end

function Anim(statement)
  CompileParameters({statement})
  AccumulateAnimStream()
end

function CompileParameters(list)
  local sizes = {}
  table.foreachi(list, function(i, v) sizes[i] = CompileParam(v) end)
  return sizes
end

function Spawn(num)
  CreateParticles(num)
  Create()
end

function Value(x) return setmetatable({x}, ValueMT) end
function Vec2(x, y) return setmetatable({x, y}, ValueMT) end
function Vec3(x, y, z) return setmetatable({x, y, z}, ValueMT) end
function Color(r, g, b, a) return setmetatable({r, g, b, a}, ValueMT) end

function SetBlendMode(mode) SetRendererOption1(kBlendMode, mode) end

-- Whole particles owed for the milliseconds passed at pps particles per
-- second; the fraction carries over to the next call.
function NewParticleGenerator()
  local accumulator = 0
  ParticlesPerSecond = function(pps, ms)
    -- No rate: nothing owed, and no division by zero poisoning the count.
    if not (pps > 0) then
      accumulator = 0
      return 0
    end
    accumulator = accumulator + ms
    local n = math.floor(accumulator / 1000 * pps)
    accumulator = accumulator - math.floor(n * 1000 / pps)
    return n
  end
  return ParticlesPerSecond
end

function NewTimeout(seconds)
  local remaining = seconds
  return function(elapsed)
    if remaining < 0 then return true end
    remaining = remaining - elapsed
    return false
  end
end

function SetTexture(texture) _SetTexture(texture) end

function RequireVelocity()
  if not pVelocity then pVelocity = Allocate(2) end
end

function SetUpGravity(accel)
  RequireVelocity()
  pVelocity:Anim(pVelocity + fTimeScale(Vec2(0, accel)))
end

function Update() end

function GUI_Slider(default) return default end
function GUI_Texture(default) return default end
function GUI_Select(default) return default end
function GUI_PickTexture(default) return default end
function GUI_ColorPick(r, g, b, a) return r, g, b, a end
function GUI_Graph(t) return t end
