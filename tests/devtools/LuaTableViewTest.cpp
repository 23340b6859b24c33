#include "devtools/LuaTableView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devtools/DevToolsRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "lua/Binding.h"
#include "tests/support/LogCapture.h"

using namespace vessa;

namespace {

class LuaTableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = std::make_unique<Player>(std::make_unique<ManualClock>());
        state = std::make_unique<lua::State>();
        lua::Registry reg(*state);
        RegisterDevTools(reg);
        view = GameObject::Create("view")->AddComponent<LuaTableView>();
    }
    void TearDown() override {
        state.reset();
        player.reset();
    }
    lua::TableHandle Table(const std::string& chunk) {
        auto r = state->DoString(chunk);
        EXPECT_FALSE(r.empty());
        return r.empty() ? lua::TableHandle() : r[0].AsTable();
    }
    // The display texts of a node's keys.
    static std::vector<std::string> Keys(const KeyValueData& d) {
        std::vector<std::string> out;
        for (const MirrorKey& k : d.keys) out.push_back(k.text());
        return out;
    }
    static std::shared_ptr<KeyValueData> Child(const KeyValueData& d, const std::string& key) {
        for (const auto& [k, e] : d.keyValue)
            if (k.text() == key)
                if (auto* c = std::get_if<std::shared_ptr<KeyValueData>>(&e)) return *c;
        return nullptr;
    }

    std::unique_ptr<Player> player;
    std::unique_ptr<lua::State> state;
    LuaTableView* view = nullptr;
};

// Nested tables become child nodes named by their keys; "_class_type" is never mirrored; text keys
// follow the culture-aware order (punctuation, digits, then letters with lower case first), not
// the byte order. Guards against lost nesting, the skipped key showing up, and byte-wise sorting.
TEST_F(LuaTableViewTest, MirrorsNestedTablesInTextOrder) {
    auto t = Table(R"(return { b = 1, B = 2, a = 3, A = 4, _z = 5, ["10"] = 6, ["9"] = 7,
                               _class_type = "Hero", inner = { y = 1, x = { deep = true } } })");
    view->UpdateVo(t);
    ASSERT_NE(view->data, nullptr);
    EXPECT_EQ(view->data->name.rfind("table: ", 0), 0u);
    EXPECT_EQ(Keys(*view->data), (std::vector<std::string>{"_z", "10", "9", "a", "A", "b", "B", "inner"}));
    auto inner = Child(*view->data, "inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->name, "inner");
    EXPECT_EQ(Keys(*inner), (std::vector<std::string>{"x", "y"}));
    auto x = Child(*inner, "x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(Keys(*x), std::vector<std::string>{"deep"});
    EXPECT_TRUE(x->luaTable.IsAlive());
}

// Keys of every kind sort by one consistent order: text first, then numbers by value, booleans,
// then tables and functions; a big table of mixed keys sorts without breaking the ordering. Guards
// against the old comparison, which was not a strict weak ordering and could corrupt the sort.
TEST_F(LuaTableViewTest, MixedKeysSortConsistently) {
    auto t = Table(R"(local t = { [3] = "c", [1] = "a", [2.5] = "h", name = "n", [true] = 1, [false] = 0 }
                      t[{}] = "table"; t[print] = "function"
                      for i = 1, 300 do t[i * 7 % 301] = i; t["k" .. i] = i; t[{}] = i end
                      return t)");
    view->UpdateVo(t);
    const auto& keys = view->data->keys;
    ASSERT_EQ(keys.size(), view->data->keyValue.size());
    for (size_t i = 1; i < keys.size(); ++i) {
        EXPECT_TRUE(MirrorKey::Less(keys[i - 1], keys[i])) << keys[i - 1].text() << " / " << keys[i].text();
        EXPECT_FALSE(MirrorKey::Less(keys[i], keys[i - 1]));
    }
    std::vector<int> ranks;  // the kinds in order of appearance, each once
    for (const MirrorKey& k : keys)
        if (ranks.empty() || ranks.back() != k.luaType()) ranks.push_back(k.luaType());
    EXPECT_EQ(ranks, (std::vector<int>{LUA_TSTRING, LUA_TNUMBER, LUA_TBOOLEAN, LUA_TTABLE, LUA_TFUNCTION}));
    auto t2 = Table("return { [1] = 1, [2.5] = 2, [3] = 3, [1.5] = 4 }");
    view->UpdateVo(t2);
    EXPECT_EQ(Keys(*view->data), (std::vector<std::string>{"1", "1.5", "2.5", "3"}));
}

// A root that contains itself mirrors one level deep (the self-entry is a child, whose self-entry
// is a plain value); a table 200 levels deep is mirrored down to kMaxDepth levels and shown as a
// plain value below. Guards against endless recursion on cycles and stack exhaustion on depth.
TEST_F(LuaTableViewTest, CyclesAndDepthAreBounded) {
    auto t = Table("local t = { n = 1 }; t.self = t; return t");
    view->UpdateVo(t);
    auto self = Child(*view->data, "self");
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(Child(*self, "self"), nullptr);
    ASSERT_NE(self->Find(MirrorKey::FromValue(state->L(), "self")), nullptr);

    auto deep = Table("local root = {}; local t = root; for i = 1, 200 do t.next = {}; t = t.next end; return root");
    view->UpdateVo(deep);
    int levels = 1;
    std::shared_ptr<KeyValueData> node = view->data;
    while (auto next = Child(*node, "next")) {
        node = next;
        ++levels;
    }
    EXPECT_EQ(levels, LuaTableView::kMaxDepth);
    const auto* last = node->Find(MirrorKey::FromValue(state->L(), "next"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::get<lua::Value>(*last).type(), lua::Value::Type::Table);
}

// Changed values are written back with raw sets (a guarding __newindex never runs), children into
// their own tables; a table no longer alive gets the error "table is not alive" and no write.
// Guards against writes through metamethods and writes into a released table.
TEST_F(LuaTableViewTest, WritesBackRawAndRefusesDeadTables) {
    auto t = Table(R"(local t = setmetatable({ a = 1, sub = { c = 2 } },
                          { __newindex = function() error("guarded") end })
                      keep = t; return t)");
    view->UpdateVo(t);
    lua_State* L = state->L();
    view->data->Set(MirrorKey::FromValue(L, "a"), lua::Value(10));
    view->data->Set(MirrorKey::FromValue(L, "fresh"), lua::Value("new"));
    auto sub = Child(*view->data, "sub");
    ASSERT_NE(sub, nullptr);
    sub->Set(MirrorKey::FromValue(L, "c"), lua::Value(20));
    view->SetKeyValue(t, view->data);
    auto r = state->DoString("return keep.a, keep.sub.c, rawget(keep, 'fresh')");
    EXPECT_EQ(r[0].AsInteger(), 10);
    EXPECT_EQ(r[1].AsInteger(), 20);
    EXPECT_EQ(r[2].AsString(), "new");

    view->data->Set(MirrorKey::FromValue(L, "a"), lua::Value(99));
    auto data = view->data;
    lua::TableHandle dead = t;
    dead.Dispose();  // every copy of the reference reads dead now
    test::LogCapture log;
    view->SetKeyValue(dead, data);
    EXPECT_TRUE(log.Has(LogType::Error, "table is not alive"));
    EXPECT_EQ(state->DoString("return keep.a")[0].AsInteger(), 10);
}

// Through the script binding: UpdateVo(nil) raises "lua 传过来的vo 为null" in the script; the mirror
// reads as keys and a key-value table, a value changed with SetValue is written back, and
// IsLuaRefAlive tells nil from values. Guards against the registration and the script-side error.
TEST_F(LuaTableViewTest, ScriptSurface) {
    state->SetGlobal("view", view);
    try {
        state->DoString("view:UpdateVo(nil)");
        FAIL() << "UpdateVo(nil) did not raise";
    } catch (const lua::Exception& e) {
        EXPECT_NE(e.message().find(LuaTableView::kNoVoMessage), std::string::npos) << e.message();
    }
    auto r = state->DoString(R"(
        local t = { hp = 5, bag = { 1, 2 } }
        view:UpdateVo(t)
        local d = view.data
        local keys = d.keys
        local kv = d.keyValue
        d:SetValue("hp", 50)
        view:SetKeyValue(t, d)
        return #keys, keys[1], kv.hp, kv.bag.name, t.hp, LuaTableView.IsLuaRefAlive(nil),
               LuaTableView.IsLuaRefAlive(3), LuaTableView.IsLuaRefAlive(t))");
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(r[0].AsInteger(), 2);
    EXPECT_EQ(r[1].AsString(), "bag");
    EXPECT_EQ(r[2].AsInteger(), 5);
    EXPECT_EQ(r[3].AsString(), "bag");
    EXPECT_EQ(r[4].AsInteger(), 50);
    EXPECT_FALSE(r[5].AsBool());
    EXPECT_TRUE(r[6].AsBool());
    EXPECT_TRUE(r[7].AsBool());
}

}  // namespace
