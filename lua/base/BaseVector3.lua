-- Vector3 {x, y, z}: the engine's 3D vector as a script table (left-handed: +x right, +y up, +z
-- forward). Equality is approximate (difference shorter than 1e-5), as the engine compares vectors.
local sqrt, acos, max, min, format = math.sqrt, math.acos, math.max, math.min, string.format
local setmetatable, rawget = setmetatable, rawget

Vector3 = {}
local V = Vector3
local getters = {}

local function new(x, y, z)
    return setmetatable({x = x or 0, y = y or 0, z = z or 0}, V)
end

V.__index = function(t, k)
    local m = rawget(V, k)
    if m ~= nil then return m end
    local g = getters[k]
    if g then return g(t) end
end

V.New = new
function V:Set(x, y, z) self.x, self.y, self.z = x or 0, y or 0, z or 0 end
function V:Get() return self.x, self.y, self.z end
function V:Clone() return new(self.x, self.y, self.z) end
function V.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z end
function V.Cross(a, b)
    return new(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x)
end
function V.SqrMagnitude(a) return a.x * a.x + a.y * a.y + a.z * a.z end
function V.Magnitude(a) return sqrt(a.x * a.x + a.y * a.y + a.z * a.z) end
function V.Distance(a, b) return V.Magnitude(a - b) end
function V.Normalize(a)
    local m = V.Magnitude(a)
    if m > 1e-5 then return new(a.x / m, a.y / m, a.z / m) end
    return new(0, 0, 0)
end
function V.LerpUnclamped(a, b, t)
    return new(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t)
end
function V.Lerp(a, b, t) return V.LerpUnclamped(a, b, max(0, min(1, t))) end
function V.MoveTowards(a, b, maxDelta)
    local d = b - a
    local sq = V.SqrMagnitude(d)
    if sq == 0 or (maxDelta >= 0 and sq <= maxDelta * maxDelta) then return b:Clone() end
    return a + d * (maxDelta / sqrt(sq))
end
function V.Scale(a, b) return new(a.x * b.x, a.y * b.y, a.z * b.z) end
function V.Max(a, b) return new(max(a.x, b.x), max(a.y, b.y), max(a.z, b.z)) end
function V.Min(a, b) return new(min(a.x, b.x), min(a.y, b.y), min(a.z, b.z)) end
function V.ClampMagnitude(a, m)
    local sq = V.SqrMagnitude(a)
    if sq > m * m then return a * (m / sqrt(sq)) end
    return a:Clone()
end
function V.Project(a, onNormal)
    local sq = V.SqrMagnitude(onNormal)
    if sq < 1e-15 then return new(0, 0, 0) end
    return onNormal * (V.Dot(a, onNormal) / sq)
end
function V.Angle(a, b)
    local d = sqrt(V.SqrMagnitude(a) * V.SqrMagnitude(b))
    if d < 1e-15 then return 0 end
    return acos(max(-1, min(1, V.Dot(a, b) / d))) * 57.29577951308232
end

getters.magnitude = V.Magnitude
getters.sqrMagnitude = V.SqrMagnitude
getters.normalized = V.Normalize

V.__add = function(a, b) return new(a.x + b.x, a.y + b.y, a.z + b.z) end
V.__sub = function(a, b) return new(a.x - b.x, a.y - b.y, a.z - b.z) end
V.__mul = function(a, b)
    if type(a) == "number" then return new(a * b.x, a * b.y, a * b.z) end
    if type(b) == "number" then return new(a.x * b, a.y * b, a.z * b) end
    return new(a.x * b.x, a.y * b.y, a.z * b.z)
end
V.__div = function(a, d) return new(a.x / d, a.y / d, a.z / d) end
V.__unm = function(a) return new(-a.x, -a.y, -a.z) end
V.__eq = function(a, b) return V.SqrMagnitude(a - b) < 1e-10 end
V.__tostring = function(a) return format("(%.2f, %.2f, %.2f)", a.x, a.y, a.z) end

-- Vector3.zero, .one, .up, .down, .left, .right, .forward, .back give fresh vectors each time.
local presets = {
    zero = {0, 0, 0}, one = {1, 1, 1}, up = {0, 1, 0}, down = {0, -1, 0},
    left = {-1, 0, 0}, right = {1, 0, 0}, forward = {0, 0, 1}, back = {0, 0, -1},
}
setmetatable(V, {__index = function(_, k)
    local p = presets[k]
    if p then return new(p[1], p[2], p[3]) end
end, __call = function(_, x, y, z) return new(x, y, z) end})
