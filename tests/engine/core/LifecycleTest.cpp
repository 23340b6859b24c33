#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/player/Player.h"
#include "tests/engine/core/Recorder.h"

using namespace vessa;
using vessa::test::Recorder;
using vessa::test::Trace;

namespace {

struct LifecycleTest : ::testing::Test {
    Player player{std::make_unique<ManualClock>()};
    void SetUp() override {
        Trace().clear();
        Time::set_fixedDeltaTime(1.0f);  // keep fixed steps out of the way unless asked
    }
    std::vector<std::string> Take() {
        auto t = Trace();
        Trace().clear();
        return t;
    }
};

using V = std::vector<std::string>;

// Guards the whole callback order of one component from creation to destruction.
TEST_F(LifecycleTest, FullOrderOnActiveObject) {
    GameObject* go = GameObject::Create("a");
    Recorder* r = go->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (V{"R.Awake", "R.OnEnable"}));  // at once, before any frame
    player.Step(0.1);
    EXPECT_EQ(Take(), (V{"R.Start", "R.Update", "R.LateUpdate"}));
    player.Step(0.1);
    EXPECT_EQ(Take(), (V{"R.Update", "R.LateUpdate"}));
    r->set_enabled(false);
    EXPECT_EQ(Take(), (V{"R.OnDisable"}));
    player.Step(0.1);
    EXPECT_TRUE(Take().empty());  // disabled: no per-frame calls
    r->set_enabled(true);
    Object::Destroy(go);
    EXPECT_EQ(Take(), (V{"R.OnEnable"}));  // destroy is deferred
    Ref<Recorder> ref(r);
    player.Step(0.1);
    EXPECT_EQ(Take(), (V{"R.Update", "R.LateUpdate", "R.OnDisable", "R.OnDestroy"}));
    EXPECT_FALSE(ref);  // reads none once the frame ended
}

// Awake waits for the first activation of an inactive object; Start only after being live.
TEST_F(LifecycleTest, InactiveObjectDefersAwake) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    child->AddComponent<Recorder>();
    player.Step(0.1);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"R.Awake", "R.OnEnable"}));
    player.Step(0.1);
    EXPECT_EQ(Take(), (V{"R.Start", "R.Update", "R.LateUpdate"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (V{"R.OnDisable"}));
}

// Destroying a never-activated component must not call OnDestroy (it never woke).
TEST_F(LifecycleTest, DestroyImmediateOfSleepingComponent) {
    GameObject* go = GameObject::Create("s");
    go->SetActive(false);
    Recorder* r = go->AddComponent<Recorder>();
    Object::DestroyImmediate(r);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

// A component that overrides no per-frame callback is never put on the frame lists.
TEST_F(LifecycleTest, CallbackDetection) {
    EXPECT_TRUE(Recorder::StaticType().callbacks & kHasUpdate);
    EXPECT_TRUE(Recorder::StaticType().callbacks & kHasFixedUpdate);
    EXPECT_FALSE(test::Quiet::StaticType().callbacks & kHasUpdate);
    EXPECT_TRUE(Recorder::StaticType().IsA(Behaviour::StaticType()));
    EXPECT_FALSE(Behaviour::StaticType().IsA(Recorder::StaticType()));
}

// Add by registered name and is-a queries.
TEST_F(LifecycleTest, AddComponentByName) {
    TypeRegistry::Register<Recorder>();
    GameObject* go = GameObject::Create("n");
    EXPECT_NE(go->AddComponent("Recorder"), nullptr);
    EXPECT_EQ(go->AddComponent("NoSuchType"), nullptr);
    EXPECT_NE(go->GetComponent<Behaviour>(), nullptr);
    EXPECT_NE(go->GetComponent("Recorder"), nullptr);
    EXPECT_EQ(go->GetComponents<Component>().size(), 2u);  // Transform + Recorder
}

// An exception in Update is logged and the frame goes on for other components.
struct Thrower : Behaviour {
    VESSA_OBJECT(Thrower, Behaviour)
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ExceptionInUpdateDoesNotStopFrame) {
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("r")->AddComponent<Recorder>();
    int exceptions = 0;
    int id = Logger::AddMainThreadCallback([&](auto&, auto&, LogType t) { exceptions += t == LogType::Exception; });
    Logger::SetStderrEnabled(false);
    player.Step(0.1);
    Logger::SetStderrEnabled(true);
    Logger::RemoveCallback(id);
    EXPECT_EQ(exceptions, 1);
    auto t = Take();
    EXPECT_NE(std::find(t.begin(), t.end(), "R.Update"), t.end());
}

// Components destroyed during the update walk are skipped, and added ones wait for next frame.
struct Killer : Behaviour {
    VESSA_OBJECT(Killer, Behaviour)
public:
    Ref<GameObject> victim;
    void Update() override {
        if (victim) Object::DestroyImmediate(victim.Get());
        gameObject()->AddComponent<Recorder>()->tagName = "New";
        set_enabled(false);
    }
};

TEST_F(LifecycleTest, ListChangesDuringWalk) {
    GameObject* k = GameObject::Create("k");
    GameObject* v = GameObject::Create("v");
    k->AddComponent<Killer>()->victim = v;
    v->AddComponent<Recorder>()->tagName = "V";
    Take();
    player.Step(0.1);
    auto t = Take();
    EXPECT_EQ(std::count(t.begin(), t.end(), "V.Update"), 0);
    EXPECT_EQ(std::count(t.begin(), t.end(), "New.Update"), 0);
    player.Step(0.1);
    t = Take();
    EXPECT_EQ(std::count(t.begin(), t.end(), "New.Update"), 1);
}

// Scene load destroys the old scene's objects but keeps DontDestroyOnLoad ones.
TEST_F(LifecycleTest, SceneLoadKeepsPersistentObjects) {
    int built = 0;
    SceneManager::RegisterScene("Second", [&] {
        ++built;
        GameObject::Create("fresh");
    });
    Ref<GameObject> gone = GameObject::Create("old");
    Ref<GameObject> kept = GameObject::Create("kept");
    Object::DontDestroyOnLoad(kept.Get());
    EXPECT_TRUE(SceneManager::LoadScene("Second"));
    EXPECT_FALSE(SceneManager::LoadScene("Missing"));
    EXPECT_TRUE(gone);  // until the end of the frame
    player.Step(0.1);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(kept);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    EXPECT_NE(GameObject::Find("fresh"), nullptr);
    EXPECT_NE(GameObject::Find("kept"), nullptr);
}

}  // namespace
