// Allocation failures inside a decode: with Lua built as C++ they are exceptions, and neither
// decoder may let one escape, leave values on the stack, keep registry references or lose the
// buffer's read position.
#include "tests/net/decoders/DecoderFixture.h"

#include "net/decoders/LuaProtoData.h"
#include "net/decoders/LuaProtoDataOptimal.h"

namespace {

using decoder_test::DecoderFixture;

// Lets `budget` allocations through, then fails every growing one.
struct FailingAlloc {
    lua_Alloc real = nullptr;
    void* ud = nullptr;
    long budget = 0;
    static void* Fn(void* self, void* p, size_t osize, size_t nsize) {
        auto* f = static_cast<FailingAlloc*>(self);
        if (nsize > 0 && (p == nullptr || nsize > osize) && f->budget-- <= 0) return nullptr;
        return f->real(f->ud, p, osize, nsize);
    }
    void Install(lua_State* L, long n) {
        real = lua_getallocf(L, &ud);
        budget = n;
        lua_setallocf(L, &Fn, this);
    }
    void Remove(lua_State* L) { lua_setallocf(L, real, ud); }
};

class DecoderMemory : public DecoderFixture {
protected:
    void SetUp() override {
        DecoderFixture::SetUp();
        Schemas(
            "{S1 = {{'id', 7}, {'name', 10}, {'big', 8}, {'items', 11, 'Item'}, {'n', 11, 4}},"
            " Item = {{'k', 4}, {'v', 10}, {'sub', 11, 'Item'}}}");
        body = {0, 0, 0, 9, 0,   3,   'a', 'b', 'c', 1, 2, 3, 4, 5,   6, 7, 8,
                0, 2, 0, 1, 0,   1,   'x', 0,   1,   0, 2, 0, 1, 'y', 0, 0,  // item 1 with one nested item
                0, 3, 0, 2, 'z', 'z', 0,   0,                                // item 2
                0, 3, 0, 1, 0,   2,   0,   3};
    }
    std::vector<uint8_t> body;
};

// Guards every allocation failure point of both decoders: no error escapes, the stack top is
// restored (stack decoder) or holds exactly nil or the table (binding decoder), no registry
// reference is left, and the VM stays usable. Walks the budget up until a decode succeeds.
TEST_F(DecoderMemory, EveryFailurePointIsContained) {
    for (bool binding : {false, true}) {
        SCOPED_TRACE(binding ? "binding decoder" : "stack decoder");
        bool succeeded = false;
        for (long n = 0; n < 400 && !succeeded; ++n) {
            SCOPED_TRACE(n);
            state->Collect();
            auto b = Body(1, body);
            int top = lua_gettop(L());
            int refs = decoder_test::NextRegistryRef(L());
            FailingAlloc fail;
            fail.Install(L(), n);
            int pushed = 0;
            EXPECT_NO_THROW({
                if (binding) {
                    Game::Vek::LuaProtoData::PushParserProto(L(), 1, *b);
                    pushed = 1;
                } else {
                    pushed = Game::Vek::LuaProtoDataOptimal::ParserProto(L(), 1, *b);
                }
            });
            fail.Remove(L());
            ASSERT_EQ(lua_gettop(L()), top + pushed);
            if (pushed) {
                succeeded = lua_istable(L(), -1) && !Logged("not enough memory");
                if (binding) {
                    EXPECT_TRUE(lua_istable(L(), -1) || lua_isnil(L(), -1));
                }
            }
            lua_settop(L(), top);
            EXPECT_LE(b->intReadIndex(), body.size());
            EXPECT_EQ(decoder_test::NextRegistryRef(L()), refs);
            lines.clear();
        }
        EXPECT_TRUE(succeeded);
        EXPECT_TRUE(Eval("1 + 1 == 2").AsBool());
    }
}

// Guards the same from a script: a failed allocation inside the stack decoder gives the script
// nothing, not an error.
TEST_F(DecoderMemory, ScriptSeesNothingNotAnError) {
    state->DoString(
        "function decode(b) return select('#', Game.Vek.LuaProtoDataOptimal.ParserProto(1, b)) end");
    lua::FunctionHandle decode = state->GetFunction("decode");
    int failures = 0;
    for (long n = 0; n < 60; ++n) {
        auto b = Body(1, body);
        lua::FunctionHandle::Frame f;
        ASSERT_TRUE(decode.Begin(f));
        lua::Stack<std::shared_ptr<Game::Vek::ByteBuffer>>::Push(L(), b);
        FailingAlloc fail;
        fail.Install(L(), n);
        int status = lua_pcall(L(), 1, 1, f.base + 1);
        fail.Remove(L());
        if (status == LUA_OK && lua_tointeger(L(), -1) == 0) ++failures;
        lua_settop(L(), f.base);
    }
    EXPECT_GT(failures, 10) << "the small budgets fail inside the decoder";
    EXPECT_EQ(lua_gettop(L()), 0);
}

}  // namespace
