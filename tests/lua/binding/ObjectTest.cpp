// Class instances in scripts: identity, destroyed engine objects, inheritance, __tostring and
// __eq, and the deferred release of collected userdata.
#include "BindingFixture.h"
#include "TestTypes.h"
#include "engine/core/GameObject.h"

namespace bindingtest {
namespace {

class ObjectTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        auto r = reg();
        RegisterTestTypes(r);
        go = vessa::GameObject::Create("Hero");
        probe = go->AddComponent<Probe>();
        // Weak handles, as real code holds engine objects: they read null once destroyed.
        reg().Function("TheProbe", [ref = vessa::Ref<Probe>(probe)] { return ref; });
        reg().Function("TheProbeAsComponent", [ref = vessa::Ref<vessa::Component>(probe)] { return ref; });
        reg().Function("TheObject", [ref = vessa::Ref<vessa::GameObject>(go)] { return ref; });
    }
    vessa::GameObject* go = nullptr;
    Probe* probe = nullptr;
};

// Guards: one engine object must always be one userdata (also through a base-class pointer), so
// scripts can key tables by objects and compare them with ==.
TEST_F(ObjectTest, IdentityIsKept) {
    EXPECT_TRUE(Eval("rawequal(TheProbe(), TheProbe())").AsBool());
    EXPECT_TRUE(Eval("rawequal(TheProbe(), TheProbeAsComponent())").AsBool());
    EXPECT_TRUE(Eval("rawequal(TheObject().transform.gameObject, TheObject())").AsBool());
    Run("keep = {[TheProbe()] = 'found'}");
    state->Collect();
    EXPECT_EQ(Eval("keep[TheProbe()]").AsString(), "found");
}

// Guards: a pointer typed as a base class must still give the most derived class's methods.
TEST_F(ObjectTest, DynamicClassAndInheritedMembers) {
    EXPECT_EQ(Eval("TheProbeAsComponent():Hit(3)").AsInteger(), 3);
    EXPECT_EQ(Eval("TheProbe().hits").AsInteger(), 3);
    EXPECT_EQ(Eval("TheProbe().name").AsString(), "Hero");  // VessaEngine.Object's property
    EXPECT_TRUE(Eval("TheProbe().enabled").AsBool());       // Behaviour's
    EXPECT_TRUE(Eval("rawequal(TheProbe().gameObject, TheObject())").AsBool());
    EXPECT_EQ(Eval("Game.Vek.Probe.Hit(TheProbe(), 1)").AsInteger(), 4);  // Class.Method(obj, ...)
}

// Guards: a destroyed object must reach scripts as nil, and a userdata kept from before must raise
// a clear error when used, read as null through IsNull, and print as "null".
TEST_F(ObjectTest, DestroyedObjects) {
    Run("held = TheProbe()");
    vessa::Object::DestroyImmediate(probe);
    EXPECT_TRUE(Eval("TheProbe() == nil").AsBool());
    EXPECT_TRUE(Eval("IsNull(held) and not IsNull(TheObject()) and IsNull(nil)").AsBool());
    EXPECT_EQ(Eval("tostring(held)").AsString(), "null");
    std::string err = ErrorOf("held:Hit(1)");
    EXPECT_NE(err.find("has been destroyed"), std::string::npos) << err;
    err = ErrorOf("return held.hits");
    EXPECT_NE(err.find("has been destroyed"), std::string::npos) << err;
}

// Guards: a deferred Destroy keeps the object usable until the end of the frame, then it is nil.
TEST_F(ObjectTest, DeferredDestroy) {
    Run("VessaEngine.Object.Destroy(TheObject())");
    EXPECT_EQ(Eval("TheObject().name").AsString(), "Hero");
    player->Step(0.02);
    EXPECT_TRUE(Eval("TheObject() == nil").AsBool());
}

// Guards: every class prints usefully; components compare with the engine's equality, under which
// destroyed components equal each other.
TEST_F(ObjectTest, ToStringAndEquality) {
    EXPECT_EQ(Eval("tostring(TheObject())").AsString(), "Hero (VessaEngine.GameObject)");
    EXPECT_NE(Eval("tostring(Circle.New())").AsString().find("Circle: 0x"), std::string::npos);
    auto* other = go->AddComponent<Probe>();
    reg().Function("Other", [other] { return other; });
    Run("a, b = TheProbe(), Other()");
    EXPECT_FALSE(Eval("a == b").AsBool());
    EXPECT_TRUE(Eval("a == TheProbe()").AsBool());
    vessa::Object::DestroyImmediate(probe);
    vessa::Object::DestroyImmediate(other);
    EXPECT_TRUE(Eval("a == b").AsBool());
    EXPECT_TRUE(Eval("getmetatable(TheObject()).__eq == nil").AsBool());  // only components carry __eq
}

// Guards: non-engine inheritance (a Circle used where a Shape is taken), virtual dispatch, and a
// wrong self type rejected with a message naming the expected class.
TEST_F(ObjectTest, PlainClassInheritance) {
    reg().Function("ShapeName", [](Shape* s) { return s ? s->Name() : std::string("nil"); });
    Run("c = Circle.New(); c.area = 2.5; c.radius = 3");
    EXPECT_EQ(Eval("ShapeName(c)").AsString(), "circle");
    EXPECT_EQ(Eval("c:Name()").AsString(), "circle");
    EXPECT_DOUBLE_EQ(Eval("c:Area()").AsNumber(), 2.5);
    EXPECT_EQ(Eval("ShapeName(nil)").AsString(), "nil");
    EXPECT_EQ(Eval("Circle.Sides()").AsInteger(), 0);  // statics are inherited by derived class tables
    std::string err = ErrorOf("ShapeName(TheObject())");
    EXPECT_NE(err.find("Shape expected, got VessaEngine.GameObject"), std::string::npos) << err;
    err = ErrorOf("c.Name(TheObject())");
    EXPECT_NE(err.find("self must be a Shape"), std::string::npos) << err;
}

// Guards: collected userdata must not release their objects inside the collector but in the next
// object-release step, and an engine object's userdata must not keep the object alive.
TEST_F(ObjectTest, CollectedUserdataReleasedInReleaseStep) {
    auto shared = std::make_shared<Circle>();
    reg().Function("GiveCircle", [shared] { return shared; });
    Run("local c = GiveCircle()");
    EXPECT_EQ(shared.use_count(), 3);  // ours, the function's copy, the userdata's
    state->Collect();
    EXPECT_EQ(shared.use_count(), 3);  // collected, but held until the release step
    EXPECT_GE(state->StepCollect(), 1u);
    EXPECT_EQ(shared.use_count(), 2);
    Run("held = TheObject()");
    vessa::Object::DestroyImmediate(go);
    EXPECT_TRUE(Eval("IsNull(held)").AsBool());
}

}  // namespace
}  // namespace bindingtest
