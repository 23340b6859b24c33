-- Color {r, g, b, a}: a linear RGBA colour, channels nominally 0..1. Arithmetic is per channel,
-- alpha included; equality is approximate like the vectors'.
local max, min, format = math.max, math.min, string.format
local setmetatable, rawget = setmetatable, rawget

Color = {}
local C = Color
local getters = {}

local function new(r, g, b, a)
    return setmetatable({r = r or 0, g = g or 0, b = b or 0, a = a or 1}, C)
end

C.__index = function(t, k)
    local m = rawget(C, k)
    if m ~= nil then return m end
    local gt = getters[k]
    if gt then return gt(t) end
end

C.New = new
function C:Set(r, g, b, a) self.r, self.g, self.b, self.a = r or 0, g or 0, b or 0, a or 1 end
function C:Get() return self.r, self.g, self.b, self.a end
function C:Clone() return new(self.r, self.g, self.b, self.a) end
function C.Lerp(x, y, t)
    t = max(0, min(1, t))
    return new(x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t)
end
getters.grayscale = function(c) return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b end

C.__add = function(x, y) return new(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a) end
C.__sub = function(x, y) return new(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a) end
C.__mul = function(x, y)
    if type(x) == "number" then return new(x * y.r, x * y.g, x * y.b, x * y.a) end
    if type(y) == "number" then return new(x.r * y, x.g * y, x.b * y, x.a * y) end
    return new(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a)
end
C.__div = function(x, d) return new(x.r / d, x.g / d, x.b / d, x.a / d) end
C.__eq = function(x, y)
    local dr, dg, db, da = x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a
    return dr * dr + dg * dg + db * db + da * da < 1e-10
end
C.__tostring = function(c) return format("RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a) end

-- Color.white, .black, .red, ... give fresh colours each time (the engine's yellow is a warm one).
local presets = {
    white = {1, 1, 1, 1}, black = {0, 0, 0, 1}, red = {1, 0, 0, 1}, green = {0, 1, 0, 1},
    blue = {0, 0, 1, 1}, clear = {0, 0, 0, 0}, gray = {0.5, 0.5, 0.5, 1}, grey = {0.5, 0.5, 0.5, 1},
    yellow = {1, 0.92156863, 0.015686275, 1}, cyan = {0, 1, 1, 1}, magenta = {1, 0, 1, 1},
}
setmetatable(C, {__index = function(_, k)
    local p = presets[k]
    if p then return new(p[1], p[2], p[3], p[4]) end
end, __call = function(_, r, g, b, a) return new(r, g, b, a) end})
