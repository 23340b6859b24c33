// Small classes the binding tests register: a plain class with overloads, defaults, properties,
// statics, an event and a constructor; a small inheritance pair; an engine component.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "lua/Event.h"
#include "lua/Registry.h"
#include "tests/lua/runner/EngineBindings.h"

namespace bindingtest {

namespace game {
class Counter {
public:
    enum class Mode { Up = 1, Down = 2 };

    Counter() = default;
    explicit Counter(int start) : value(start) {}
    ~Counter() { ++destroyed; }

    int Add(int a, int b) { return value += a + b; }
    double Sum(double a, double b) const { return a + b; }
    std::string Kind(double) const { return "number"; }
    std::string Kind(const std::string&) const { return "string"; }
    std::string Kind(bool) const { return "boolean"; }
    std::string Kind(const std::vector<int>&) const { return "table"; }
    std::string KindNone() const { return "none"; }
    std::string Pad(const std::string& s, int width, char fill) const {
        std::string out = s;
        while (static_cast<int>(out.size()) < width) out += fill;
        return out;
    }
    int value = 0;
    const int limit = 100;
    int Get() const { return value; }
    void Set(int v) { value = v; }
    Mode mode = Mode::Up;

    lua::Event<int> changed;

    static inline int destroyed = 0;
    static inline std::string label = "counter";
    static int Twice(int x) { return 2 * x; }
    static Counter& Shared() {
        static Counter c(7);
        return c;
    }
};
}  // namespace game

class Shape {
public:
    virtual ~Shape() = default;
    virtual std::string Name() const { return "shape"; }
    double Area() const { return area; }
    double area = 0;
};

class Circle : public Shape {
public:
    std::string Name() const override { return "circle"; }
    double radius = 1;
};

class Probe : public vessa::Behaviour {
    VESSA_OBJECT(Probe, vessa::Behaviour)
public:
    int hits = 0;
    int Hit(int n) { return hits += n; }
};


// The engine classes of the test runner plus the test types above.
inline void RegisterTestTypes(lua::Registry& reg) {
    luatest::RegisterTestEngine(reg);
    vessa::TypeRegistry::Register<Probe>();
    reg.Class<Probe>("Game.Vek.Probe").Method("Hit", &Probe::Hit).Field("hits", &Probe::hits);
    reg.Class<Shape>("Shape")
        .Method("Name", &Shape::Name)
        .Method("Area", &Shape::Area)
        .Field("area", &Shape::area)
        .StaticMethod("Sides", [] { return 0; });
    reg.Class<Circle, Shape>("Circle").Constructor<>().Field("radius", &Circle::radius);
}

}  // namespace bindingtest
