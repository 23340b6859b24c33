// Function and table handles: calls with arguments and results, reference counting, disposal,
// releases from other threads, and the two error boundaries (script error -> C++ exception, C++
// exception -> script error).
#include <thread>

#include "BindingFixture.h"

namespace bindingtest {
namespace {

class HandleTest : public BindingTest {};

// Guards: arguments and results must cross both ways, with all results available.
TEST_F(HandleTest, CallWithArgumentsAndResults) {
    Run("function addmul(a, b) return a + b, a * b end");
    auto fn = state->GetFunction("addmul");
    EXPECT_EQ(fn.Invoke<int>(3, 4), 7);
    auto all = fn.CallResults(3, 4);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].AsInteger(), 12);
    auto listed = fn.CallList({lua::Value(2), lua::Value(5.5)});
    EXPECT_DOUBLE_EQ(listed[0].AsNumber(), 7.5);
    EXPECT_EQ(state->GetTop(), 0);
}

// Guards: copies share one reference and one count; Dispose kills every copy; a dead handle's call
// does nothing and its Invoke gives the default.
TEST_F(HandleTest, CountingAndDispose) {
    Run("calls = 0; function bump() calls = calls + 1; return calls end");
    auto a = state->GetFunction("bump");
    EXPECT_EQ(a.RefCount(), 1);
    {
        auto b = a;
        EXPECT_EQ(a.RefCount(), 2);
        EXPECT_TRUE(a.SameValue(b));
    }
    EXPECT_EQ(a.RefCount(), 1);
    auto c = a;
    a.Dispose();
    EXPECT_FALSE(a.IsAlive());
    EXPECT_FALSE(c.IsAlive());
    c.Call();
    EXPECT_EQ(c.Invoke<int>(), 0);
    EXPECT_EQ(Eval("calls").AsInteger(), 0);
}

// Guards: a script error must arrive as lua::Exception with the message and the traceback of where
// it was raised, and leave the stack as it was.
TEST_F(HandleTest, ScriptErrorBecomesException) {
    Run("local function inner() error('bad thing') end\nfunction outer() inner() end");
    try {
        state->GetFunction("outer").Call();
        FAIL();
    } catch (const lua::Exception& e) {
        EXPECT_NE(e.message().find("test.lua:1: bad thing"), std::string::npos) << e.message();
        EXPECT_NE(e.traceback().find("in function 'outer'"), std::string::npos) << e.traceback();
        EXPECT_NE(std::string(e.what()).find("stack traceback"), std::string::npos);
    }
    EXPECT_EQ(state->GetTop(), 0);
    Run("function str() return 'text' end");
    EXPECT_THROW(state->GetFunction("str").Invoke<int>(), lua::Exception);  // result of another type
    Run("function mixed() return {1, 'two'} end");
    EXPECT_THROW(state->GetFunction("mixed").Invoke<std::vector<int>>(), lua::Exception);  // a bad element
    EXPECT_EQ(state->GetTop(), 0);
}

// Guards: a C++ exception thrown by a bound function must reach the script as an error it can catch,
// raised only after the function's C++ objects were destroyed.
TEST_F(HandleTest, CppExceptionBecomesScriptError) {
    static int alive = 0;
    struct Guard {
        Guard() { ++alive; }
        ~Guard() { --alive; }
    };
    reg().Function("Explode", [](std::string what) -> int {
        Guard g;
        throw std::runtime_error("exploded: " + what);
    });
    reg().Function("AliveGuards", [] { return alive; });
    auto r =
        Run("local ok, err = pcall(function() return Explode('now') end); return ok, err, AliveGuards()");
    EXPECT_FALSE(r[0].AsBool());
    EXPECT_NE(r[1].AsString().find("exploded: now"), std::string::npos);
    EXPECT_NE(r[1].AsString().find("test.lua:1:"), std::string::npos);  // position of the script call
    EXPECT_EQ(r[2].AsInteger(), 0);
}

// Guards: a handle dropped on another thread must not touch the VM there; its reference is queued
// and freed by the release step, after which the referenced value can be collected.
TEST_F(HandleTest, ReleaseFromOtherThreadIsQueued) {
    Run("weak = setmetatable({}, {__mode = 'v'}); weak[1] = {}; held = weak[1]");
    auto t = state->GetTable("held");
    Run("held = nil");
    std::thread([h = std::move(t)]() mutable { h = {}; }).join();
    state->Collect();
    EXPECT_TRUE(Eval("weak[1] ~= nil").AsBool());  // still referenced by the queued slot
    EXPECT_EQ(state->ReleasePendingRefs(), 1u);
    state->Collect();
    EXPECT_TRUE(Eval("weak[1] == nil").AsBool());
}

// Guards: copies made and dropped on many threads at once must keep the count exact (checked under
// ThreadSanitizer in CI), leaving the reference alive while the main thread holds it; a call from a
// worker thread is refused.
TEST_F(HandleTest, ConcurrentCopies) {
    Run("function f() return 1 end");
    auto fn = state->GetFunction("f");
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([fn] {
            for (int k = 0; k < 1000; ++k) {
                auto copy = fn;
                (void)copy.IsAlive();
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(fn.RefCount(), 1);
    EXPECT_EQ(fn.Invoke<int>(), 1);
    EXPECT_EQ(state->ReleasePendingRefs(), 0u);
    // Calling (not just copying) from a worker is refused instead of corrupting the VM.
    bool refused = false;
    std::thread([&] {
        try {
            fn.Call();
        } catch (const std::logic_error&) {
            refused = true;
        }
    }).join();
    EXPECT_TRUE(refused);
}

// Guards: table access from C++ is raw (no metamethod runs, so nothing can raise) and complete.
TEST_F(HandleTest, TableAccess) {
    Run("cfg = setmetatable({name = 'x', list = {1, 2, 3}, f = function(self, n) return n * 2 end},"
        " {__index = function() error('no metamethods from C++') end})");
    auto t = state->GetTable("cfg");
    EXPECT_EQ(t.Get<std::string>("name"), "x");
    EXPECT_EQ(t.Get<int>("missing", -1), -1);
    EXPECT_FALSE(t.TryGet<int>("name").has_value());  // a string is not a number
    EXPECT_EQ(t.GetTable("list").Length(), 3);
    EXPECT_EQ(t.Get<std::vector<int>>("list"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(t.GetFunction("f").Invoke<int>(t, 21), 42);
    t.Set("added", 5);
    EXPECT_EQ(Eval("rawget(cfg, 'added')").AsInteger(), 5);
    EXPECT_EQ(t.Pairs().size(), 4u);
}

// Guards: a script function passed as a std::function must call the script (also from inside a
// script coroutine), test the handle for life on each call, and do nothing once the VM is gone.
TEST_F(HandleTest, DelegateAdapter) {
    std::function<int(int)> stored;
    reg().Function("Store", [&stored](std::function<int(int)> f) { stored = std::move(f); });
    Run("Store(function(x) return x + 100 end)");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored(1), 101);
    // Called from C++ while a script coroutine is running (the call runs on the main state).
    reg().Function("CallWith", [](std::function<int(int)> f, int x) { return f(x); });
    EXPECT_EQ(Eval("coroutine.wrap(function() return CallWith(function(x) return x * 10 end, 2) end)()")
                  .AsInteger(),
              20);
    // A std::function handed to a script is a callable function.
    reg().Function("MakeAdder", [](int n) { return std::function<int(int)>([n](int x) { return x + n; }); });
    EXPECT_EQ(Eval("MakeAdder(2)(3)").AsInteger(), 5);
    state->Dispose();
    EXPECT_EQ(stored(1), 0);
}

}  // namespace
}  // namespace bindingtest
