// The registry across a VM restart, simulated as the VM host does it: the old lua::State is disposed
// and a new one is created and registered over the same registry and scene.
#include <gtest/gtest.h>

#include <memory>

#include "IdPoolTestSupport.h"
#include "script_api/idpool/PoolCell.h"

namespace Game::Vek::Testing {
namespace {

using vessa::GameObject;

using VmRestartTest = IdPoolTest;

// Guards against the registry losing or corrupting entries when the VM goes, and against ids
// handed to the old VM's scripts not working in the new one.
TEST_F(VmRestartTest, IdsOutliveTheVm) {
    auto first = std::make_unique<CoreVm>();
    first->Run(R"(
        local pool = Game.Vek.CSGameIDPool.Instance
        hero = pool:CreateGameObjectID("Hero")
        camp = pool:CreateGameObjectID("Camp")
        pool:SetParent(hero, camp, true)
        pool:SetPosition(camp, 5, 0, 0)
    )");
    const int hero = first->Get<int>("hero");
    const int camp = first->Get<int>("camp");
    first.reset();  // the VM is disposed; the scene and the registry stay

    ASSERT_TRUE(pool().IsValid(hero));
    CoreVm second;
    second.Run("hero, camp = " + std::to_string(hero) + ", " + std::to_string(camp));
    second.Run(R"(
        local pool = Game.Vek.CSGameIDPool.Instance
        pool:SetLocalPosition(hero, 0, 1, 0)
        pos = pool:GetPostion(hero)
    )");
    EXPECT_FLOAT_EQ(second.Get<float>("pos.x"), 5);
    EXPECT_FLOAT_EQ(second.Get<float>("pos.y"), 1);
    EXPECT_EQ(second.Get<int>("Game.Vek.CSGameIDPool.Instance:Find(camp, 'Hero')"), hero);
}

// Guards the mended fault: a cell on an object that outlives a VM restart kept script functions of
// the dead VM among its destroy callbacks and called into it. They must be skipped, while the
// framework callbacks and the new VM's functions still run and the entry is still removed.
TEST_F(VmRestartTest, DestroyCallbacksOfADeadVmAreSkipped) {
    GameObject* go = GameObject::Create("Survivor");
    auto* cell = go->AddComponent<PoolCell>();
    const int id = go->GetInstanceID();
    {
        CoreVm old;
        old.Run("cell = Game.Vek.CSGameIDPool.Instance:GetComponent(" + std::to_string(id) +
                ", Game.Vek.PoolCell)\n"
                "cell:AddOnDestroyCall(function() error('old VM called (wrapped)') end)\n"
                "cell:AddOnDestroyLuaCall(function() error('old VM called') end)");
    }
    int framework = 0;
    cell->AddOnDestroyCall(PoolCell::DestroyCall(&framework, [&framework](PoolCell&) { ++framework; }));
    CoreVm fresh;
    fresh.Run(
        "hits = 0\n"
        "local cell = Game.Vek.CSGameIDPool.Instance:GetComponent(" +
        std::to_string(id) +
        ", 'PoolCell')\n"
        "cell:AddOnDestroyLuaCall(function() hits = hits + 1 end)");
    EXPECT_EQ(cell->destroyCallCount(), 2u);
    vessa::Object::Destroy(go);
    Step();
    EXPECT_EQ(framework, 1);
    EXPECT_EQ(fresh.Get<int>("hits"), 1);
    EXPECT_FALSE(pool().Contains(id));
    for (const auto& line : fresh.logs().lines)
        EXPECT_EQ(line.find("old VM called"), std::string::npos) << line;
}

// Guards against the cached debug-trace function of a disposed VM being called (or kept) after the
// VM host moved on to a new VM.
TEST_F(VmRestartTest, DebugTraceFollowsTheLiveVm) {
    EXPECT_EQ(pool().getLuaDebugTraceInfo(), "No Lua Debug Trace Info") << "no VM host";
    lua::State* current = nullptr;
    ScriptVmControl::luaState = [&current] { return current; };
    auto first = std::make_unique<CoreVm>();
    first->Run("function getLuaDebugTraceInfo() return 'first' end");
    current = &first->state();
    EXPECT_EQ(pool().getLuaDebugTraceInfo(), "first");
    first.reset();
    current = nullptr;
    EXPECT_EQ(pool().getLuaDebugTraceInfo(), "No Lua Debug Trace Info");
    CoreVm second;
    second.Run("function getLuaDebugTraceInfo() return 'second' end");
    current = &second.state();
    EXPECT_EQ(pool().getLuaDebugTraceInfo(), "second");
}

}  // namespace
}  // namespace Game::Vek::Testing
