#include "tests/lua/runner/TestHelper.h"

#include "engine/assets/RenderErrors.h"
#include "engine/render/DrawLog.h"
#include "lua/Registry.h"
#include "lua/State.h"

namespace luatest {

namespace {

// Assertions raise at the caller's line (level 2), so the failure points into the test script.
constexpr const char* kHelper = R"lua(
local test = test
local format, tostring, type, pcall, error = string.format, tostring, type, pcall, error

function test.eq(actual, expected, msg)
    if actual ~= expected then
        error(format("%s: expected %s, got %s", msg or "eq", tostring(expected), tostring(actual)), 2)
    end
end

function test.near(actual, expected, eps, msg)
    eps = eps or 1e-6
    if type(actual) ~= "number" or math.abs(actual - expected) > eps then
        local what = format("expected %s (+-%g), got %s", tostring(expected), eps, tostring(actual))
        error(format("%s: %s", msg or "near", what), 2)
    end
end

function test.ok(value, msg)
    if not value then error(msg or "expected a true value", 2) end
    return value
end

function test.raises(fn, pattern, msg)
    local ok, err = pcall(fn)
    if ok then error(msg or "expected an error", 2) end
    if pattern and not tostring(err):find(pattern, 1, true) then
        error(format("%s: error '%s' does not contain '%s'", msg or "raises", tostring(err), pattern), 2)
    end
    return err
end

-- Runs one frame of `seconds` (default: one frame at 30 per second) and comes back.
function test.step(seconds)
    coroutine.yield(seconds or test.frameTime)
end

function test.frames(n, seconds)
    for _ = 1, n do test.step(seconds) end
end

-- Steps frames until pred() is true; raises after `timeout` seconds of frames (default 10).
function test.waitUntil(pred, timeout, seconds)
    local left = timeout or 10
    seconds = seconds or test.frameTime
    while not pred() do
        if left <= 0 then error("waitUntil: timed out", 2) end
        test.step(seconds)
        left = left - seconds
    end
end

-- Whether an engine log line containing `text` was written since the start or clearLogs.
function test.logged(text)
    for _, line in ipairs(test.logLines()) do
        if line:find(text, 1, true) then return true end
    end
    return false
end
)lua";

}  // namespace

void RegisterTestHelper(lua::Registry& reg, LogLines& logs) {
    auto t = reg.Module("test");
    t.Set("frameTime", 1.0 / 30.0);
    reg.Function("test.logLines", [&logs] { return logs.lines; });
    reg.Function("test.clearLogs", [&logs] { logs.lines.clear(); });
    // The render model as tests read it: this frame's draw log and the error list, one text each.
    reg.Function("test.drawLog", [] {
        std::vector<std::string> out;
        for (auto& e : vessa::DrawLog::entries()) out.push_back(e.Text());
        return out;
    });
    reg.Function("test.renderErrors", [] {
        std::vector<std::string> out;
        for (auto& e : vessa::RenderErrors::entries())
            out.push_back(std::string(vessa::RenderErrors::KindName(e.kind)) + ": " + e.detail);
        return out;
    });
    reg.state().DoString(kHelper, "@test.lua");
}

}  // namespace luatest
