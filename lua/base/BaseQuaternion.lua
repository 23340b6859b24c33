-- Quaternion {x, y, z, w}: a rotation, as the engine defines it. Euler angles are degrees applied
-- about z, then x, then y; a * b rotates by b first, then a; q * v rotates the Vector3 v. Equality
-- is the engine's: the dot product of the two rotations exceeds 1 - 1e-6.
local sqrt, sin, cos, atan, max, min, abs, fmod, format =
    math.sqrt, math.sin, math.cos, math.atan, math.max, math.min, math.abs, math.fmod, string.format
local setmetatable, rawget = setmetatable, rawget
local kDeg2Rad, kRad2Deg = math.pi / 180, 180 / math.pi

Quaternion = {}
local Q = Quaternion
local getters = {}

local function new(x, y, z, w)
    return setmetatable({x = x or 0, y = y or 0, z = z or 0, w = w or 1}, Q)
end

Q.__index = function(t, k)
    local m = rawget(Q, k)
    if m ~= nil then return m end
    local g = getters[k]
    if g then return g(t) end
end

Q.New = new
function Q:Set(x, y, z, w) self.x, self.y, self.z, self.w = x or 0, y or 0, z or 0, w or 1 end
function Q:Get() return self.x, self.y, self.z, self.w end
function Q:Clone() return new(self.x, self.y, self.z, self.w) end
function Q.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
function Q.Normalize(q)
    local n = sqrt(Q.Dot(q, q))
    if n < 1e-12 then return new(0, 0, 0, 1) end
    return new(q.x / n, q.y / n, q.z / n, q.w / n)
end
function Q.Inverse(q) return new(-q.x, -q.y, -q.z, q.w) end

function Q.Euler(ex, ey, ez)
    if type(ex) == "table" then ex, ey, ez = ex.x, ex.y, ex.z end
    local hx, hy, hz = ex * kDeg2Rad * 0.5, ey * kDeg2Rad * 0.5, ez * kDeg2Rad * 0.5
    local sx, cx, sy, cy, sz, cz = sin(hx), cos(hx), sin(hy), cos(hy), sin(hz), cos(hz)
    return new(cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz,
               cy * cx * sz - sy * sx * cz, cy * cx * cz + sy * sx * sz)
end

function Q.AngleAxis(angle, axis)
    local m = sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z)
    if m < 1e-12 then return new(0, 0, 0, 1) end
    local h = angle * kDeg2Rad * 0.5
    local s = sin(h) / m
    return new(axis.x * s, axis.y * s, axis.z * s, cos(h))
end

local function wrap(d)
    d = fmod(d, 360)
    if d < 0 then d = d + 360 end
    if d >= 360 then d = 0 end
    return d + 0.0
end

-- The rotation's Euler angles (degrees, each in [0, 360)), read back the way the engine reads them.
function Q.ToEulerAngles(q)
    local n = sqrt(Q.Dot(q, q))
    if not (n > 0) then return Vector3.New(0, 0, 0) end
    local qx, qy, qz, qw = q.x / n, q.y / n, q.z / n, q.w / n
    local m00, m01 = 1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy - qw * qz)
    local m02, m20 = 2 * (qx * qz + qw * qy), 2 * (qx * qz - qw * qy)
    local m21, m22 = 2 * (qy * qz + qw * qx), 1 - 2 * (qx * qx + qy * qy)
    local m12 = 2 * (qy * qz - qw * qx)
    local yaw
    if sqrt(m02 * m02 + m22 * m22) > 1e-9 then yaw = atan(m02, m22) else yaw = atan(-m20, m00) end
    local cy, sy = cos(yaw), sin(yaw)
    local r00, r01, r22 = cy * m00 - sy * m20, cy * m01 - sy * m21, sy * m02 + cy * m22
    local roll = atan(-r01, r00)
    local pitch = atan(-m12, max(0, r22))
    return Vector3.New(wrap(pitch * kRad2Deg), wrap(yaw * kRad2Deg), wrap(roll * kRad2Deg))
end

function Q.Angle(a, b)
    local d = min(abs(Q.Dot(a, b)), 1)
    if d > 1 - 1e-6 then return 0 end
    return 2 * math.acos(d) * kRad2Deg
end

getters.eulerAngles = Q.ToEulerAngles
getters.normalized = Q.Normalize

Q.__mul = function(a, b)
    if getmetatable(b) == Q or b.w ~= nil then
        return new(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                   a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z)
    end
    -- Rotate a point: p + 2w(u x p) + 2 u x (u x p).
    local ux, uy, uz = a.x, a.y, a.z
    local tx, ty, tz = 2 * (uy * b.z - uz * b.y), 2 * (uz * b.x - ux * b.z), 2 * (ux * b.y - uy * b.x)
    return Vector3.New(b.x + tx * a.w + (uy * tz - uz * ty), b.y + ty * a.w + (uz * tx - ux * tz),
                       b.z + tz * a.w + (ux * ty - uy * tx))
end
Q.__eq = function(a, b) return Q.Dot(a, b) > 1 - 1e-6 end
Q.__tostring = function(q) return format("(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w) end

setmetatable(Q, {__index = function(_, k)
    if k == "identity" then return new(0, 0, 0, 1) end
end, __call = function(_, x, y, z, w) return new(x, y, z, w) end})
