-- Shared helpers for the pb test scripts (run before each of them).
pb = require "pb"

function eq(a, b, msg)
    if a ~= b then
        error(string.format("%s: expected %s, got %s", msg or "values differ", tostring(b), tostring(a)), 2)
    end
end

-- Deep comparison of plain tables.
function same(a, b)
    if type(a) ~= "table" or type(b) ~= "table" then
        return a == b or (a ~= a and b ~= b) -- NaN equals NaN here
    end
    for k, v in pairs(a) do if not same(v, b[k]) then return false end end
    for k in pairs(b) do if a[k] == nil then return false end end
    return true
end

local function show(v, indent)
    if type(v) ~= "table" then return type(v) == "string" and string.format("%q", v) or tostring(v) end
    local keys = {}
    for k in pairs(v) do keys[#keys + 1] = k end
    table.sort(keys, function(x, y) return tostring(x) < tostring(y) end)
    local parts = {}
    for _, k in ipairs(keys) do parts[#parts + 1] = tostring(k) .. " = " .. show(v[k]) end
    return "{ " .. table.concat(parts, ", ") .. " }"
end
dump = show

function same_table(a, b, msg)
    if not same(a, b) then
        error(string.format("%s:\n  expected %s\n  got      %s", msg or "tables differ", show(b), show(a)), 2)
    end
end

-- Runs f and returns its error message; fails when f does not raise or the message lacks `text`.
function raises(f, text, msg)
    local ok, err = pcall(f)
    if ok then error((msg or "expected an error") .. " containing " .. text, 2) end
    if not tostring(err):find(text, 1, true) then
        error(string.format("%s: error %q does not contain %q", msg or "wrong error", tostring(err), text), 2)
    end
    return err
end

function load_schema(name)
    pb.clear()
    local ok, pos = pb.loadfile(PB_DIR .. "/" .. name .. ".pb")
    assert(ok, "cannot load " .. name .. " at " .. tostring(pos))
end

-- Resets every option to its default.
function default_options()
    for _, o in ipairs { "enum_as_name", "int64_as_number", "auto_default_values", "disable_hooks",
        "disable_enchooks", "no_encode_default_values", "no_decode_default_array", "no_encode_order",
        "no_decode_default_message" } do
        pb.option(o)
    end
end
