// The per-frame callback list: the class-wide instance, the walk from the last entry to the first,
// changes made during the walk, equality by target and method, and empty entries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "ui/UIUpdateHelper.h"

namespace {

using Call = UIUpdateHelper::UpdateCall;

std::vector<std::string> gCalls;

// A target whose methods record their calls; `then` runs inside the call.
struct Target {
    std::string name;
    std::function<void()> then;
    void Tick() {
        gCalls.push_back(name);
        if (then) then();
    }
    void Other() { gCalls.push_back(name + ".Other"); }
};

class Ticker : public vessa::Behaviour {
    VESSA_OBJECT(Ticker, vessa::Behaviour)
public:
    void Tick() { gCalls.push_back("ticker"); }
};

class UIUpdateHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
        go = vessa::GameObject::Create("Main");
    }
    void TearDown() override { player.reset(); }
    UIUpdateHelper* Add() { return go->AddComponent<UIUpdateHelper>(); }
    void Frame() { player->Step(1.0 / 30); }

    std::unique_ptr<vessa::Player> player;
    vessa::GameObject* go = nullptr;
};

// Guards the instance rule: without one nothing is stored, not even for later; with one, each
// callback runs once per frame, last added first, and a destroyed helper forgets everything.
TEST_F(UIUpdateHelperTest, InstanceAndWalkOrder) {
    Target a{"a", {}}, b{"b", {}}, c{"c", {}};
    UIUpdateHelper::AddUpdateCall(Call(&a, &Target::Tick));
    UIUpdateHelper* helper = Add();
    EXPECT_EQ(UIUpdateHelper::Instance(), helper);
    Frame();
    EXPECT_TRUE(gCalls.empty());

    for (Target* t : {&a, &b, &c}) UIUpdateHelper::AddUpdateCall(Call(t, &Target::Tick));
    UIUpdateHelper::AddUpdateCall(Call(&b, &Target::Tick));  // equal: ignored
    EXPECT_EQ(helper->count(), 3u);
    Frame();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c", "b", "a"}));

    UIUpdateHelper::RemoveUpdateCall(Call(&b, &Target::Tick));
    UIUpdateHelper::RemoveUpdateCall(Call(&b, &Target::Other));  // not listed: nothing
    gCalls.clear();
    Frame();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c", "a"}));

    vessa::Object::DestroyImmediate(helper);
    EXPECT_EQ(UIUpdateHelper::Instance(), nullptr);
    UIUpdateHelper* again = Add();
    EXPECT_EQ(again->count(), 0u);
}

// Guards changes during the walk: an entry added in a call first runs next frame; one that removes
// itself, or an entry already visited, is not called again; removing an entry not yet visited
// skips it without calling anything twice.
TEST_F(UIUpdateHelperTest, ChangesDuringTheWalk) {
    Add();
    Target late{"late", {}}, first{"first", {}}, second{"second", {}}, third{"third", {}};
    struct Case {
        const char* name;
        std::function<void()> inThird;  // runs inside the first call of the walk (the last entry)
        std::vector<std::string> frame1, frame2;
    };
    const std::vector<Case> cases = {
        {"add",
         [&] { UIUpdateHelper::AddUpdateCall(Call(&late, &Target::Tick)); },
         {"third", "second", "first"},
         {"late", "third", "second", "first"}},
        {"remove self",
         [&] { UIUpdateHelper::RemoveUpdateCall(Call(&third, &Target::Tick)); },
         {"third", "second", "first"},
         {"second", "first"}},
        {"remove unvisited",
         [&] { UIUpdateHelper::RemoveUpdateCall(Call(&first, &Target::Tick)); },
         {"third", "second"},
         {"third", "second"}},
    };
    for (const Case& c : cases) {
        vessa::Object::DestroyImmediate(UIUpdateHelper::Instance());
        Add();
        bool once = true;
        third.then = [&] {
            if (once) c.inThird();
            once = false;
        };
        for (Target* t : {&first, &second, &third}) UIUpdateHelper::AddUpdateCall(Call(t, &Target::Tick));
        gCalls.clear();
        Frame();
        EXPECT_EQ(gCalls, c.frame1) << c.name;
        gCalls.clear();
        Frame();
        EXPECT_EQ(gCalls, c.frame2) << c.name;
    }
}

// Guards empty entries: a callback whose engine object is gone is removed instead of called; free
// functions and custom identities compare as documented.
TEST_F(UIUpdateHelperTest, EmptyEntriesAreRemoved) {
    UIUpdateHelper* helper = Add();
    auto* ticker = go->AddComponent<Ticker>();
    UIUpdateHelper::AddUpdateCall(Call(ticker, &Ticker::Tick));
    UIUpdateHelper::AddUpdateCall(Call::Custom(&gCalls, "k", [] { gCalls.push_back("custom"); }));
    UIUpdateHelper::AddUpdateCall(Call::Custom(&gCalls, "k", [] { gCalls.push_back("twice"); }));
    Frame();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"custom", "ticker"}));
    vessa::Object::DestroyImmediate(ticker);
    gCalls.clear();
    Frame();
    EXPECT_EQ(gCalls, std::vector<std::string>{"custom"});
    EXPECT_EQ(helper->count(), 1u);
    EXPECT_TRUE(Call().empty());
    EXPECT_TRUE(Call(static_cast<void (*)()>(nullptr)).empty());
}

}  // namespace
