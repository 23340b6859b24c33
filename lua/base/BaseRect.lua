-- Rect {x, y, width, height}: an axis-aligned rectangle by its minimum corner and size. Contains
-- includes the minimum edges and excludes the maximum ones, as the engine's does.
local format = string.format
local setmetatable, rawget = setmetatable, rawget

Rect = {}
local R = Rect
local getters = {}

local function new(x, y, width, height)
    return setmetatable({x = x or 0, y = y or 0, width = width or 0, height = height or 0}, R)
end

R.__index = function(t, k)
    local m = rawget(R, k)
    if m ~= nil then return m end
    local g = getters[k]
    if g then return g(t) end
end

R.New = new
function R.MinMaxRect(xmin, ymin, xmax, ymax) return new(xmin, ymin, xmax - xmin, ymax - ymin) end
function R:Set(x, y, w, h) self.x, self.y, self.width, self.height = x or 0, y or 0, w or 0, h or 0 end
function R:Clone() return new(self.x, self.y, self.width, self.height) end
function R:Contains(p)
    return p.x >= self.x and p.x < self.x + self.width and p.y >= self.y and p.y < self.y + self.height
end
function R:Overlaps(o)
    return o.x + o.width > self.x and o.x < self.x + self.width and o.y + o.height > self.y and o.y < self.y + self.height
end

getters.xMin = function(r) return r.x end
getters.yMin = function(r) return r.y end
getters.xMax = function(r) return r.x + r.width end
getters.yMax = function(r) return r.y + r.height end
getters.center = function(r) return Vector2.New(r.x + r.width / 2, r.y + r.height / 2) end
getters.position = function(r) return Vector2.New(r.x, r.y) end
getters.size = function(r) return Vector2.New(r.width, r.height) end

R.__eq = function(a, b) return a.x == b.x and a.y == b.y and a.width == b.width and a.height == b.height end
R.__tostring = function(r) return format("(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", r.x, r.y, r.width, r.height) end

setmetatable(R, {__index = function(_, k)
    if k == "zero" then return new(0, 0, 0, 0) end
end, __call = function(_, x, y, w, h) return new(x, y, w, h) end})
