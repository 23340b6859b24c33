-- Vector4 {x, y, z, w}: the engine's 4-component vector as a script table.
local sqrt, max, min, format = math.sqrt, math.max, math.min, string.format
local setmetatable, rawget = setmetatable, rawget

Vector4 = {}
local V = Vector4
local getters = {}

local function new(x, y, z, w)
    return setmetatable({x = x or 0, y = y or 0, z = z or 0, w = w or 0}, V)
end

V.__index = function(t, k)
    local m = rawget(V, k)
    if m ~= nil then return m end
    local g = getters[k]
    if g then return g(t) end
end

V.New = new
function V:Set(x, y, z, w) self.x, self.y, self.z, self.w = x or 0, y or 0, z or 0, w or 0 end
function V:Get() return self.x, self.y, self.z, self.w end
function V:Clone() return new(self.x, self.y, self.z, self.w) end
function V.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
function V.SqrMagnitude(a) return V.Dot(a, a) end
function V.Magnitude(a) return sqrt(V.Dot(a, a)) end
function V.Normalize(a)
    local m = V.Magnitude(a)
    if m > 1e-5 then return a / m end
    return new(0, 0, 0, 0)
end
function V.Lerp(a, b, t)
    t = max(0, min(1, t))
    return new(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t)
end

getters.magnitude = V.Magnitude
getters.sqrMagnitude = V.SqrMagnitude
getters.normalized = V.Normalize

V.__add = function(a, b) return new(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w) end
V.__sub = function(a, b) return new(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w) end
V.__mul = function(a, b)
    if type(a) == "number" then a, b = b, a end
    return new(a.x * b, a.y * b, a.z * b, a.w * b)
end
V.__div = function(a, d) return new(a.x / d, a.y / d, a.z / d, a.w / d) end
V.__unm = function(a) return new(-a.x, -a.y, -a.z, -a.w) end
V.__eq = function(a, b) return V.SqrMagnitude(a - b) < 1e-10 end
V.__tostring = function(a) return format("(%.2f, %.2f, %.2f, %.2f)", a.x, a.y, a.z, a.w) end

local presets = {zero = {0, 0, 0, 0}, one = {1, 1, 1, 1}}
setmetatable(V, {__index = function(_, k)
    local p = presets[k]
    if p then return new(p[1], p[2], p[3], p[4]) end
end, __call = function(_, x, y, z, w) return new(x, y, z, w) end})
