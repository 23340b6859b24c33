// The registration DSL: module paths, nested types, overloads by Lua type, defaults, properties,
// fields, statics, enumerations, events, constructors and type checks.
#include "BindingFixture.h"
#include "TestTypes.h"
#include "engine/core/GameObject.h"

namespace bindingtest {
namespace {

using game::Counter;

struct Outer {};
struct Inner {
    int Id() const { return 5; }
};
namespace zlib_port {
struct ZHelper {
    static int Three() { return 3; }
};
}  // namespace zlib_port

class RegistryTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        auto r = reg();
        RegisterTestTypes(r);
        r.Class<Counter>("Game.Vek.Counter")
            .Constructor<>()
            .Constructor<int>()
            .Method("Add", &Counter::Add)
            .Method("Sum", &Counter::Sum)
            .Method("Kind", lua::Overload<std::string(double) const>(&Counter::Kind))
            .Method("Kind", lua::Overload<std::string(const std::string&) const>(&Counter::Kind))
            .Method("Kind", lua::Overload<std::string(bool) const>(&Counter::Kind))
            .Method("Kind",
                    static_cast<std::string (Counter::*)(const std::vector<int>&) const>(&Counter::Kind))
            .Method("Kind", &Counter::KindNone)
            .Method("Pad", &Counter::Pad, lua::Default(8, '.'))
            .Property("Value", &Counter::Get, &Counter::Set)
            .Field("value", &Counter::value)
            .Field("limit", &Counter::limit)
            .Field("mode", &Counter::mode)
            .Event("changed", &Counter::changed)
            .StaticMethod("Twice", &Counter::Twice)
            .StaticField("label", &Counter::label)
            .StaticProperty("Shared", &Counter::Shared)
            .Constant("MAX", 99);
        r.Enum<Counter::Mode>("Game.Vek.Counter.Mode")
            .Value("Up", Counter::Mode::Up)
            .Value("Down", Counter::Mode::Down);
        r.Class<Inner>("Game.Vek.Outer.Inner").Constructor<>().Method("Id", &Inner::Id);
        r.Class<Outer>("Game.Vek.Outer");
        r.Class<zlib_port::ZHelper>("ZHelper").StaticMethod("Three", &zlib_port::ZHelper::Three);
    }
};

// Guards: namespaces must become nested module tables, nested types sub-tables of their class
// (also when registered before it), namespace-less classes globals.
TEST_F(RegistryTest, ModulePaths) {
    EXPECT_TRUE(
        Eval("type(Game) == 'table' and type(Game.Vek) == 'table' and type(Game.Vek.Counter) == 'table'")
            .AsBool());
    EXPECT_EQ(Eval("Game.Vek.Outer.Inner.New():Id()").AsInteger(), 5);
    EXPECT_EQ(Eval("Game.Vek.Counter.Mode.Down").AsInteger(), 2);
    EXPECT_EQ(Eval("ZHelper.Three()").AsInteger(), 3);
    EXPECT_EQ(Eval("Circle.New():Name()").AsString(), "circle");
    EXPECT_NE(reg().FindClass("Game.Vek.Outer.Inner"), nullptr);
    EXPECT_EQ(reg().FindClass("Game.Vek.Nope"), nullptr);
}

// Guards: overloads must be picked by each argument's Lua type, never by convertibility: a numeric
// string goes to the string overload, a number to the number one.
TEST_F(RegistryTest, OverloadsByLuaType) {
    Run("c = Game.Vek.Counter.New()");
    const std::pair<const char*, const char*> cases[] = {
        {"c:Kind(1)", "number"},   {"c:Kind(1.5)", "number"},   {"c:Kind('1')", "string"},
        {"c:Kind('x')", "string"}, {"c:Kind(true)", "boolean"}, {"c:Kind({1, 2})", "table"},
        {"c:Kind()", "none"},
    };
    for (auto& [expr, kind] : cases) EXPECT_EQ(Eval(expr).AsString(), kind) << expr;
    std::string err = ErrorOf("c:Kind(1, 2)");
    EXPECT_NE(err.find("no overload of 'Game.Vek.Counter:Kind' takes (userdata, number, number)"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("(number)"), std::string::npos) << err;  // the overloads are listed
}

// Guards: constructors as overloads of New, default arguments, and argument-count errors.
TEST_F(RegistryTest, ConstructorsDefaultsAndCounts) {
    EXPECT_EQ(Eval("Game.Vek.Counter.New(10).value").AsInteger(), 10);
    EXPECT_EQ(Eval("Game.Vek.Counter.New().value").AsInteger(), 0);
    Run("c = Game.Vek.Counter.New()");
    EXPECT_EQ(Eval("c:Pad('ab')").AsString(), "ab......");
    EXPECT_EQ(Eval("c:Pad('ab', 4)").AsString(), "ab..");
    EXPECT_EQ(Eval("c:Pad('ab', 4, 45)").AsString(), "ab--");
    EXPECT_EQ(Eval("c:Add(2, 3)").AsInteger(), 5);
    std::string err = ErrorOf("c:Add(1)");
    EXPECT_NE(err.find("Game.Vek.Counter:Add takes 2 argument(s), got 1"), std::string::npos) << err;
    err = ErrorOf("c:Add(1, 2, 3)");
    EXPECT_NE(err.find("got 3"), std::string::npos) << err;
    err = ErrorOf("c:Add(1, 'two')");
    EXPECT_NE(err.find("number expected, got string"), std::string::npos) << err;
    EXPECT_EQ(Eval("VessaEngine.GameObject.New('Made').name").AsString(), "Made");
}

// Guards: properties and fields read and write through C++, read-only ones refuse writes, unknown
// names read nil and refuse writes, enumerations cross as their values.
TEST_F(RegistryTest, PropertiesAndFields) {
    Run("c = Game.Vek.Counter.New(3); c.Value = 41; c.value = c.value + 1");
    EXPECT_EQ(Eval("c.Value").AsInteger(), 42);
    EXPECT_EQ(Eval("c.limit").AsInteger(), 100);
    EXPECT_NE(ErrorOf("c.limit = 1").find("property 'limit' of Game.Vek.Counter is read-only"),
              std::string::npos);
    EXPECT_NE(ErrorOf("c.nothing = 1").find("Game.Vek.Counter has no writable member 'nothing'"),
              std::string::npos);
    EXPECT_TRUE(Eval("c.nothing == nil").AsBool());
    EXPECT_EQ(Eval("c.mode").AsInteger(), 1);
    Run("c.mode = Game.Vek.Counter.Mode.Down");
    EXPECT_EQ(Eval("c.mode == Game.Vek.Counter.Mode.Down").AsBool(), true);
}

// Guards: static methods, fields, properties (a reference result is the object itself, not a copy)
// and constants, with read-only statics refusing writes and class tables open to script fields.
TEST_F(RegistryTest, Statics) {
    EXPECT_EQ(Eval("Game.Vek.Counter.Twice(21)").AsInteger(), 42);
    EXPECT_EQ(Eval("Game.Vek.Counter.MAX").AsInteger(), 99);
    EXPECT_EQ(Eval("Game.Vek.Counter.label").AsString(), "counter");
    Run("Game.Vek.Counter.label = 'renamed'");
    EXPECT_EQ(Counter::label, "renamed");
    Counter::label = "counter";
    Run("Game.Vek.Counter.Shared:Add(1, 2)");
    EXPECT_EQ(Counter::Shared().value, 10);
    EXPECT_TRUE(Eval("rawequal(Game.Vek.Counter.Shared, Game.Vek.Counter.Shared)").AsBool());
    EXPECT_NE(ErrorOf("Game.Vek.Counter.Shared = 1").find("read-only"), std::string::npos);
    Run("Game.Vek.Counter.ScriptHelper = function() return 'mine' end");
    EXPECT_EQ(Eval("Game.Vek.Counter.ScriptHelper()").AsString(), "mine");
}

// Guards: script functions added to an event are called by the C++ invoke, removed by the same
// function, and skipped once their VM is gone.
TEST_F(RegistryTest, Events) {
    auto c = std::make_shared<Counter>();
    reg().Function("TheCounter", [c] { return c; });
    Run("seen = {}; function onChanged(v) seen[#seen + 1] = v end; TheCounter().changed:Add(onChanged)");
    c->changed.Invoke(5);
    EXPECT_EQ(Eval("seen[1]").AsInteger(), 5);
    EXPECT_EQ(Eval("TheCounter().changed:Count()").AsInteger(), 1);
    EXPECT_TRUE(Eval("TheCounter().changed:Remove(onChanged)").AsBool());
    c->changed.Invoke(6);
    EXPECT_TRUE(Eval("seen[2] == nil").AsBool());
    Run("TheCounter().changed:Add(function() error('listener failed') end)");
    EXPECT_THROW(c->changed.Invoke(7), lua::Exception);
    state->Dispose();
    EXPECT_NO_THROW(c->changed.Invoke(8));
}

// Guards: type checks honour inheritance and reject other values: the check behind "is this a
// routine handle" and behind casts.
TEST_F(RegistryTest, TypeChecksWithInheritance) {
    auto r = reg();
    r.Class<vessa::RoutineHandle>("VessaEngine.Coroutine").Property("IsDone", &vessa::RoutineHandle::IsDone);
    r.Function("StopIt", [](const vessa::RoutineHandle& h) { h.Stop(); });
    r.RawFunction("IsRoutine", [](lua_State* L) {
        lua_pushboolean(
            L, lua::Registry::IsInstance(L, 1, lua::FindClass(L, lua::TypeId<vessa::RoutineHandle>())));
        return 1;
    });
    r.RawFunction("IsShape", [](lua_State* L) {
        lua_pushboolean(L, lua::Registry::IsInstance(L, 1, lua::FindClass(L, lua::TypeId<Shape>())));
        return 1;
    });
    auto* go = vessa::GameObject::Create("Runner");
    auto* probe = go->AddComponent<Probe>();
    auto routine = []() -> vessa::Routine { co_await vessa::WaitForNextFrame(); };
    vessa::RoutineHandle h = probe->StartCoroutine(routine());
    r.Function("TheRoutine", [h] { return h; });
    EXPECT_TRUE(Eval("IsRoutine(TheRoutine())").AsBool());
    EXPECT_FALSE(Eval("IsRoutine(1) or IsRoutine({}) or IsRoutine(Circle.New())").AsBool());
    EXPECT_TRUE(Eval("IsShape(Circle.New())").AsBool());
    std::string err = ErrorOf("StopIt(42)");
    EXPECT_NE(err.find("VessaEngine.Coroutine expected, got number"), std::string::npos) << err;
    Run("StopIt(TheRoutine())");
    EXPECT_TRUE(h.IsDone());
}

// Guards: lua_State* and State* parameters take no argument and give the raw VM; a Pushed result
// hands over exactly the values the function pushed itself.
TEST_F(RegistryTest, RawVmParameters) {
    reg().Function("TopPlus", [](lua_State* L, int x) { return lua_gettop(L) + x; });
    reg().Function("HasState", [](lua::State* s, int) { return s != nullptr && s->started(); });
    EXPECT_EQ(Eval("TopPlus(10)").AsInteger(), 11);
    EXPECT_TRUE(Eval("HasState(0)").AsBool());
    // A typed function doing its own pushes: a table built in place, or nothing at all.
    reg().Function("Decode", [](lua_State* L, uint32_t cmd) {
        if (cmd == 0) return lua::Pushed{0};
        lua_createtable(L, 0, 1);
        lua::PushUInt64(L, cmd);
        lua_setfield(L, -2, "cmd");
        return lua::Pushed{1};
    });
    EXPECT_EQ(Eval("tostring(Decode(0x100000007).cmd)").AsString(), "7");  // low 32 bits of the integer
    EXPECT_EQ(Eval("select('#', Decode(0))").AsInteger(), 0);
}

}  // namespace
}  // namespace bindingtest
