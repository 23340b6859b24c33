// Both decoders as scripts call them: results, argument checks, and decoding from a coroutine
// (the table is built on the calling state, the main state's stack is left alone).
#include "tests/net/decoders/DecoderFixture.h"

namespace {

using decoder_test::DecoderFixture;

class ScriptDecode : public DecoderFixture {
protected:
    void SetUp() override {
        DecoderFixture::SetUp();
        Schemas("{S1 = {{'a', 2}, {'s', 10}}}");
        state->DoString(
            "Opt = Game.Vek.LuaProtoDataOptimal\n"
            "function body(bytes) return Game.Vek.ByteBuffer.New(1, #bytes, bytes) end\n");
    }
};

// Guards that the stack decoder gives the table or nothing (no nil), the binding decoder the table
// or nil, and that each leaves the read position after the last value.
TEST_F(ScriptDecode, Results) {
    EXPECT_TRUE(Eval("(function() local b = body('\\7\\0\\2hi') local t = Opt.ParserProto(1, b)\n"
                     " return t.a == 7 and t.s == 'hi' and b.intReadIndex == 5 and b.isReadEnd end)()")
                    .AsBool());
    EXPECT_EQ(Eval("select('#', Opt.ParserProto(1, body('\\7')))").AsInteger(), 0);
    EXPECT_EQ(Eval("select('#', Opt.ParserProto(2, body('\\7')))").AsInteger(), 0);
    EXPECT_TRUE(Eval("Game.Vek.LuaProtoData.ParserProto(1, body('\\7\\0\\0')).a == 7").AsBool());
    EXPECT_TRUE(Eval("Game.Vek.LuaProtoData.ParserProto(1, body('\\7')).a == 7").AsBool()) << "partial table";
    EXPECT_TRUE(Eval("Game.Vek.LuaProtoData.ParserProto(3, body('\\7')) == nil").AsBool());
    EXPECT_TRUE(Eval("Opt.ParserProto(int64.new(1), body('\\7\\0\\0')).a == 7").AsBool());
    EXPECT_TRUE(Eval("Opt.ParserProto(0x100000001, body('\\7\\0\\0')).a == 7").AsBool()) << "low 32 bits";
    EXPECT_TRUE(Eval("Opt.New() ~= nil").AsBool());
    EXPECT_EQ(lua_gettop(L()), 0);
}

// Guards the argument checks of the raw stack-decoder function.
TEST_F(ScriptDecode, ArgumentErrors) {
    struct Row {
        const char* call;
        const char* error;
    } rows[] = {
        {"Opt.ParserProto(1)", "takes 2 argument(s), got 1"},
        {"Opt.ParserProto(1, body(''), 3)", "takes 2 argument(s), got 3"},
        {"Opt.ParserProto('1', body(''))", "integer expected"},
        {"Opt.ParserProto(1.5, body(''))", "no integer representation"},
        {"Opt.ParserProto(1, nil)", "ByteBuffer expected"},
        {"Opt.ParserProto(1, {})", "bad argument #2"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.call);
        try {
            state->DoString(r.call);
            ADD_FAILURE() << "no error";
        } catch (const lua::Exception& e) {
            EXPECT_NE(e.message().find(r.error), std::string::npos) << e.message();
        }
    }
}

// Guards the build on the calling state: decoding inside a coroutine returns its table there and
// leaves the main state's stack as it was.
TEST_F(ScriptDecode, FromACoroutine) {
    lua_pushinteger(L(), 42);  // something on the main stack that must stay where it is
    EXPECT_TRUE(Eval("(function() local co = coroutine.wrap(function()\n"
                     "   local t = Opt.ParserProto(1, body('\\5\\0\\1x'))\n"
                     "   coroutine.yield(t)\n"
                     "   return select('#', Opt.ParserProto(1, body('')))\n"
                     " end)\n"
                     " local t = co()\n"
                     " return t.a == 5 and t.s == 'x' and co() == 0 end)()")
                    .AsBool());
    EXPECT_EQ(lua_gettop(L()), 1);
    EXPECT_EQ(lua_tointeger(L(), 1), 42);
    lua_settop(L(), 0);
}

}  // namespace
