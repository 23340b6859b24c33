-- Event tables: an ordered list of listeners, each a function or a function with the object it is
-- called on. Firing (calling the table) calls a snapshot of the list: listeners added meanwhile wait
-- for the next fire, listeners removed meanwhile are skipped. Every listener runs in protected mode,
-- so one failing listener does not stop the others; the first error, with its traceback, is raised
-- once all have run.
local setmetatable, type, error, xpcall, traceback = setmetatable, type, error, xpcall, debug.traceback
local tmove, format = table.move, string.format

Event = {}
Event.__index = Event

-- Event.New(name): an empty event; the name appears in error messages.
function Event.New(name)
    return setmetatable({name = name or "event", listeners = {}, firing = 0, spare = {}}, Event)
end

-- ev:Add(fn [, obj]): fn(...) or fn(obj, ...) on each fire; adding the same pair twice keeps one.
function Event:Add(fn, obj)
    if type(fn) ~= "function" then
        error(format("event '%s': listener must be a function, got %s", self.name, type(fn)), 2)
    end
    local list = self.listeners
    for i = 1, #list do
        local l = list[i]
        if l.fn == fn and l.obj == obj then return l end
    end
    local l = {fn = fn, obj = obj}
    list[#list + 1] = l
    return l
end

-- ev:Remove(fn [, obj]): true when the pair was listening.
function Event:Remove(fn, obj)
    local list = self.listeners
    for i = 1, #list do
        local l = list[i]
        if l.fn == fn and l.obj == obj then
            l.removed = true
            table.remove(list, i)
            return true
        end
    end
    return false
end

function Event:Count()
    return #self.listeners
end

function Event:Clear()
    for _, l in ipairs(self.listeners) do l.removed = true end
    self.listeners = {}
end

function Event:__call(...)
    local list = self.listeners
    local n = #list
    if n == 0 then return end
    -- Reuse one snapshot table unless a listener fires this event again from inside.
    local snap = self.firing == 0 and self.spare or {}
    tmove(list, 1, n, 1, snap)
    self.firing = self.firing + 1
    local firstErr
    for i = 1, n do
        local l = snap[i]
        snap[i] = nil
        if not l.removed then
            local ok, err
            if l.obj ~= nil then
                ok, err = xpcall(l.fn, traceback, l.obj, ...)
            else
                ok, err = xpcall(l.fn, traceback, ...)
            end
            if not ok and firstErr == nil then firstErr = err end
        end
    end
    self.firing = self.firing - 1
    if firstErr ~= nil then error(firstErr, 0) end
end

function Event:__tostring()
    return format("event %s (%d listeners)", self.name, #self.listeners)
end
