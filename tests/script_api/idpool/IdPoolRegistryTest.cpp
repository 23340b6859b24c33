// The registry from C++: lookups by kind and their purges, the maintenance operations, the UI
// destroy that leaves its entry, renderer sorting, UI positions, and PoolCell's destroy callbacks
// (order, once, liveness, quitting).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IdPoolTestSupport.h"
#include "engine/assets/Texture2D.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "script_api/events/EventTriggerListener.h"
#include "script_api/idpool/PoolCell.h"

namespace Game::Vek::Testing {
namespace {

using vessa::GameObject;
using vessa::Object;

// Stands in for the engine's renderer: just a sorting layer and order.
class FakeRenderer : public vessa::Component {
    VESSA_OBJECT(FakeRenderer, vessa::Component)
public:
    int layer = 0;
    int order = 0;
};

void UseFakeRenderers() {
    RendererSorting::rendererType = &FakeRenderer::StaticType();
    RendererSorting::sortingLayerID = [](const vessa::Component& c) {
        return static_cast<const FakeRenderer&>(c).layer;
    };
    RendererSorting::sortingOrder = [](const vessa::Component& c) {
        return static_cast<const FakeRenderer&>(c).order;
    };
    RendererSorting::setSortingLayerID = [](vessa::Component& c, int v) {
        static_cast<FakeRenderer&>(c).layer = v;
    };
    RendererSorting::setSortingOrder = [](vessa::Component& c, int v) {
        static_cast<FakeRenderer&>(c).order = v;
    };
}

using RegistryTest = IdPoolTest;

// Guards against a lookup of the wrong kind keeping (or wrongly serving) an entry: a component id
// asked for as a scene object must read as none and be forgotten, while the same id as an engine
// object resolves until then.
TEST_F(RegistryTest, WrongKindLookupPurgesTheEntry) {
    GameObject* go = GameObject::Create("Host");
    int goId = pool().AddGameObject(go);
    int trId = pool().AddObject(go->transform());
    EXPECT_EQ(pool().GetObjectLazy(trId), go->transform());
    EXPECT_EQ(pool().GetObjectLazy(goId), go) << "a scene object is an engine object too";
    EXPECT_EQ(pool().GetGameObjectLazy(trId), nullptr);
    EXPECT_FALSE(pool().Contains(trId));
    EXPECT_EQ(pool().GetObjectLazy(trId), nullptr);
    EXPECT_TRUE(pool().Contains(goId));
}

// Guards against lookups of unknown ids growing or changing the map.
TEST_F(RegistryTest, UnknownIdsLeaveTheMapAlone) {
    pool().AddGameObject(GameObject::Create("One"));
    const size_t before = pool().Count();
    for (int id : {0, -1, 777777}) {
        pool().SetPosition(id, 1, 1, 1);
        EXPECT_FALSE(pool().IsValid(id));
        EXPECT_EQ(pool().GetPostion(id), vessa::Vector3::zero());
    }
    EXPECT_EQ(pool().Count(), before);
    EXPECT_EQ(pool().AddGameObject(nullptr), 0);
    EXPECT_EQ(pool().GetSafeInstanceID(nullptr), 0);
    EXPECT_EQ(pool().Count(), before);
}

// Guards against ClearDirtyObject keeping destroyed objects or dropping live ones, and against a
// deferred destroy reading as gone before the end of the frame.
TEST_F(RegistryTest, DestroyedObjectsLeaveAtTheEndOfTheFrame) {
    GameObject* keep = GameObject::Create("Keep");
    GameObject* gone = GameObject::Create("Gone");
    GameObject* now = GameObject::Create("Now");
    int keepId = pool().AddGameObject(keep), goneId = pool().AddGameObject(gone),
        nowId = pool().AddGameObject(now);
    Object::Destroy(gone);
    Object::DestroyImmediate(now);
    EXPECT_TRUE(pool().IsValid(goneId)) << "valid until the end of the frame";
    EXPECT_FALSE(pool().IsValid(nowId));
    Step();
    pool().ClearDirtyObject();
    EXPECT_TRUE(pool().Contains(keepId));
    EXPECT_FALSE(pool().Contains(goneId));
    EXPECT_EQ(pool().Count(), 1u);
    pool().ClearAllObject();
    EXPECT_EQ(pool().Count(), 0u);
}

// Guards the documented UI destroy: pictures released and pointer-event handlers emptied at once
// (inactive descendants included), the entry left in place (IsValid true) until the engine has
// destroyed the object, then purged by the first lookup.
TEST_F(RegistryTest, UiDestroyReleasesPicturesAndLeavesTheEntry) {
    GameObject* panel = GameObject::Create("Panel");
    GameObject* icon = GameObject::Create("Icon");
    icon->transform()->SetParent(panel->transform());
    icon->SetActive(false);
    auto* raw = icon->AddComponent<vessa::RawImage>();
    auto* texture = Object::New<vessa::Texture2D>(4, 4);
    raw->set_texture(texture);
    auto* panelListener = panel->AddComponent<EventTriggerListener>();
    auto* iconListener = icon->AddComponent<EventTriggerListener>();
    int clicks = 0;
    panelListener->onClick = [&](GameObject*) { ++clicks; };
    panelListener->onDrop = [&](GameObject*, GameObject*) { ++clicks; };
    iconListener->onHover = [&](GameObject*, bool) { ++clicks; };
    iconListener->onDrag = [&](GameObject*, vessa::Vector2) { ++clicks; };
    int id = pool().AddGameObject(panel);
    pool().DestroyUIGameObjectID(id);
    EXPECT_EQ(raw->texture(), nullptr) << "inactive descendants included";
    EXPECT_FALSE(panelListener->onClick.IsSet());
    EXPECT_FALSE(panelListener->onDrop.IsSet());
    EXPECT_FALSE(iconListener->onHover.IsSet()) << "inactive descendants included";
    EXPECT_FALSE(iconListener->onDrag.IsSet());
    EXPECT_TRUE(pool().Contains(id));
    EXPECT_TRUE(pool().IsValid(id));
    Step();
    EXPECT_TRUE(pool().Contains(id)) << "no lookup yet";
    EXPECT_FALSE(pool().IsValid(id));
    EXPECT_FALSE(pool().Contains(id));
    Object::DestroyImmediate(texture);
}

// Guards against BNoSave answering for registered objects, and against re-registration leaving two
// entries or a stale handle.
TEST_F(RegistryTest, RegisteringAgainReplacesTheEntry) {
    GameObject* go = GameObject::Create("Again");
    EXPECT_FALSE(pool().BNoSave(nullptr));
    EXPECT_TRUE(pool().BNoSave(go));
    int id = pool().AddGameObject(go);
    EXPECT_EQ(pool().AddGameObject(go), id);
    EXPECT_EQ(pool().Count(), 1u);
    EXPECT_FALSE(pool().BNoSave(go));
    pool().RemoveGameObject(go);
    EXPECT_TRUE(pool().BNoSave(go));
}

struct EffectOrderCase {
    const char* name;
    bool parentResolves;
    bool parentHasRenderer;
    bool includeInactive;
    int expectLayerIsEffects;  // 1: the parent's "Effects" layer, 0: "Default"
    int expectOrder;           // of the active child's renderer
    bool inactiveTouched;
};

// Guards the sorting rules: the base comes from the parent's renderer only when it resolves and has
// one (else "Default" and 1), every renderer below gets base + addOrder, inactive ones only when
// asked.
TEST_F(RegistryTest, UiEffectOrderTable) {
    UseFakeRenderers();
    const int effects = vessa::SortingLayer::Add("Effects");
    const EffectOrderCase cases[] = {
        {"parent renderer", true, true, false, 1, 12, false},
        {"parent without renderer", true, false, false, 0, 3, false},
        {"parent unresolved", false, true, true, 0, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("Base");
        if (c.parentHasRenderer) {
            auto* pr = parent->AddComponent<FakeRenderer>();
            pr->layer = effects;
            pr->order = 10;
        }
        GameObject* root = GameObject::Create("Fx");
        GameObject* on = GameObject::Create("On");
        GameObject* off = GameObject::Create("Off");
        on->transform()->SetParent(root->transform());
        off->transform()->SetParent(root->transform());
        off->SetActive(false);
        auto* onR = on->AddComponent<FakeRenderer>();
        auto* offR = off->AddComponent<FakeRenderer>();
        onR->layer = offR->layer = 99;
        int rootId = pool().AddGameObject(root);
        int parentId = c.parentResolves ? pool().AddGameObject(parent) : 0;
        pool().SetUIEffectOrder(rootId, parentId, 2, c.includeInactive);
        EXPECT_EQ(onR->layer, c.expectLayerIsEffects ? effects : 0);
        EXPECT_EQ(onR->order, c.expectOrder);
        EXPECT_EQ(offR->order != 0, c.inactiveTouched);
        Object::DestroyImmediate(root);
        Object::DestroyImmediate(parent);
    }
    vessa::SortingLayer::ResetForTests();
}

// Guards against SetUIPosition writing to a plain transform or adding a second rectangle.
TEST_F(RegistryTest, UiPositionAddsTheRectangleOnce) {
    GameObject* go = GameObject::Create("Label");
    int id = pool().AddGameObject(go);
    pool().SetUIPosition(id, 12, -4);
    auto* rect = go->GetComponent<vessa::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchoredPosition(), vessa::Vector2(12, -4));
    pool().SetUIPosition(id, 1, 2);
    EXPECT_EQ(go->GetComponent<vessa::RectTransform>(), rect);
    EXPECT_EQ(rect->anchoredPosition(), vessa::Vector2(1, 2));
    EXPECT_TRUE(pool().IsValid(id)) << "replacing the transform keeps the object's entry";
}

// Guards the cell's destroy sequence: framework callbacks in order, each once, callbacks added
// twice run once, removed ones not at all, and the entry and path cleared afterwards.
TEST_F(RegistryTest, PoolCellRunsItsCallbacksOnceInOrder) {
    GameObject* go = GameObject::Create("Res");
    auto* cell = go->AddComponent<PoolCell>();
    const int id = go->GetInstanceID();
    ASSERT_TRUE(pool().IsValid(id)) << "registered when it woke";
    cell->SetPath("ui/res", 2);
    std::vector<std::string> seen;
    int keyA = 0, keyB = 0, keyC = 0;
    auto add = [&](int* key, const char* tag) {
        cell->AddOnDestroyCall(PoolCell::DestroyCall(key, [&seen, tag, cell](PoolCell& c) {
            EXPECT_EQ(&c, cell);
            EXPECT_EQ(c.GetPath(), "ui/res") << "the path is cleared only after the callbacks";
            seen.push_back(tag);
        }));
    };
    add(&keyA, "a");
    add(&keyB, "b");
    add(&keyA, "a-again");
    add(&keyC, "c");
    cell->RemoveOnDestroyCall(PoolCell::DestroyCall(&keyC, nullptr));
    EXPECT_EQ(cell->destroyCallCount(), 2u);
    Object::Destroy(go);
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(pool().Contains(id));
}

// Guards against callbacks and unregistering while the application quits: the registry goes with
// the process, and script VMs may already be gone.
TEST_F(RegistryTest, PoolCellDoesNothingWhileQuitting) {
    GameObject* go = GameObject::Create("Quit");
    auto* cell = go->AddComponent<PoolCell>();
    const int id = go->GetInstanceID();
    bool called = false;
    cell->AddOnDestroyCall(PoolCell::DestroyCall(&called, [&called](PoolCell&) { called = true; }));
    player_.reset();  // quits: OnApplicationQuit, then the world goes
    EXPECT_FALSE(called);
    EXPECT_TRUE(pool().Contains(id)) << "the entry is left as it was";
}

// Guards the cloned cell: resource facts copied, callbacks not (they belong to the original), and
// the clone registered under its own id.
TEST_F(RegistryTest, ClonedCellKeepsResourceFactsOnly) {
    GameObject* go = GameObject::Create("Tpl");
    auto* cell = go->AddComponent<PoolCell>();
    cell->SetPath("fx/boom", 1);
    cell->AddOnDestroyCall(PoolCell::DestroyCall(this, [](PoolCell&) {}));
    int cloneId = pool().CreateItemObjectID(pool().AddGameObject(go));
    ASSERT_NE(cloneId, 0);
    auto* copy = pool().GetGameObjectLazy(cloneId)->GetComponent<PoolCell>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPath(), "fx/boom");
    EXPECT_EQ(copy->destroyCallCount(), 0u);
    EXPECT_EQ(copy->instanceID(), cloneId);
}

}  // namespace
}  // namespace Game::Vek::Testing
