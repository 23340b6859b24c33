#include "devtools/RemoteDebugServerFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/player/Player.h"
#include "engine/profiling/Profiler.h"

using namespace vessa;

namespace {

// A stand-in for a package's server, registered under the full type name the factory looks for.
class FakeInspectionServer : public Behaviour {
public:
    using BaseType = Behaviour;
    static const TypeInfo& StaticType() {
        static const TypeInfo t =
            detail::MakeTypeInfo<FakeInspectionServer, Behaviour>(RemoteDebugServerFactory::kServerTypeName, 0);
        return t;
    }
    const TypeInfo& GetType() const override { return StaticType(); }
    static inline std::vector<std::string> registered;
    void Add(const std::string& id) { registered.push_back(id); }
};

// Without a server package the factory is inert: no component is added and nothing is listed.
// Guards against a factory that starts something (or listens) when no package is present.
TEST(RemoteDebugServerFactoryTest, InertWithoutAPackage) {
    // Runs before the stand-in package below is registered (registrations last for the process).
    ASSERT_EQ(TypeRegistry::Find(RemoteDebugServerFactory::kServerTypeName), nullptr);
    Player player(std::make_unique<ManualClock>());
    GameObject::Create("AppStartup");
    GameObject* go = GameObject::Create("factory");
    auto* factory = go->AddComponent<RemoteDebugServerFactory>();
    player.Step(1.0 / 60);
    EXPECT_EQ(factory->server(), nullptr);
    EXPECT_EQ(go->components().size(), 2u);  // the transform and the factory
    EXPECT_TRUE(factory->addGoList.empty());
    EXPECT_EQ(factory->ServerPort, 12000);
    EXPECT_EQ(factory->BroadcastPort, 12000);
}

// With a package: the first factory adds the server and registers the roots of the start-up
// scene; a refresh drops destroyed objects and adds new roots; a second factory removes its own
// object. Guards against two servers and a stale object list.
TEST(RemoteDebugServerFactoryTest, OneServerAndItsObjects) {
    TypeRegistry::Register<FakeInspectionServer>();
    TypeRegistry::RegisterMessage<FakeInspectionServer>(RemoteDebugServerFactory::kRegisterMessage,
                                                        &FakeInspectionServer::Add);
    FakeInspectionServer::registered.clear();
    Player player(std::make_unique<ManualClock>());
    GameObject* startup = GameObject::Create("AppStartup");
    GameObject* other = GameObject::Create("Other");
    GameObject* go = GameObject::Create("factory");
    auto* factory = go->AddComponent<RemoteDebugServerFactory>();
    ASSERT_NE(factory->server(), nullptr);
    EXPECT_EQ(factory->addGoList.size(), 3u);  // AppStartup, Other, the factory's own object
    EXPECT_EQ(FakeInspectionServer::registered.size(), 3u);

    Object::DestroyImmediate(other);
    GameObject* later = GameObject::Create("Later");
    factory->RefreshGameObjects();
    ASSERT_EQ(factory->addGoList.size(), 3u);
    EXPECT_EQ(factory->addGoList.back().Get(), later);
    EXPECT_EQ(factory->addGoList.front().Get(), startup);

    GameObject* second = GameObject::Create("factory2");
    second->AddComponent<RemoteDebugServerFactory>();
    EXPECT_TRUE(second->IsDestroyPending());
    player.Step(1.0 / 60);
    EXPECT_EQ(GameObject::Find("factory2"), nullptr);
    EXPECT_NE(GameObject::Find("factory"), nullptr);
}

// The engine's memory counters: the allocator's totals are consistent (reserved covers what is
// allocated), and the counters the engine cannot have read 0. Guards against swapped counters.
TEST(ProfilerTest, CountersAreConsistent) {
    auto keep = std::make_unique<char[]>(4 << 20);
    keep[0] = 1;
    EXPECT_GE(Profiler::GetTotalReservedMemory(), Profiler::GetTotalAllocatedMemory());
    EXPECT_GE(Profiler::GetTotalAllocatedMemory(), 0);
    EXPECT_EQ(Profiler::GetManagedUsedSize(), 0);
    EXPECT_EQ(Profiler::GetManagedHeapSize(), 0);
    EXPECT_EQ(Profiler::GetAllocatedMemoryForGraphicsDriver(), 0);
}

}  // namespace
