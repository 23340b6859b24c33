// The schema registry as scripts drive it: names and command ids, duplicates, malformed entries,
// type-code truncation, the dictionaries handed out, and the guard against changes mid-decode.
#include "tests/net/decoders/DecoderFixture.h"

#include "launcher/log/CustomLog.h"
#include "net/decoders/LuaProtoData.h"

namespace {

using decoder_test::DecoderFixture;
using Game::Vek::LuaProtoData;

std::string ErrorOf(lua::State& s, const std::string& chunk) {
    try {
        s.DoString(chunk, "@registry.lua");
    } catch (const lua::Exception& e) {
        return e.message();
    }
    return "";
}

// Guards that malformed schema tables are script errors naming what is wrong.
TEST_F(DecoderFixture, MalformedSchemasRaise) {
    struct Row {
        const char* table;
        const char* error;
    } rows[] = {
        {"{[1] = {}}", "schema name is not a string"},
        {"{S1 = 5}", "schema 'S1' is not a table"},
        {"{S1 = {5}}", "entry 1 of schema 'S1' is not a table"},
        {"{S1 = {{'a', '6'}}}", "type code of entry 1 of schema 'S1' is not a number"},
        {"{S1 = {{'a', 6}, {'b'}}}", "type code of entry 2 of schema 'S1' is not a number"},
        {"{S1 = {{'a', 11}}}", "element code of entry 1 of schema 'S1' is not a number"},
        {"{S1 = {{'a', 11, true}}}", "element code of entry 1 of schema 'S1' is not a number"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.table);
        EXPECT_NE(ErrorOf(*state, std::string("Game.Vek.LuaProtoData.SetProtoInfos(") + r.table + ")")
                      .find(r.error),
                  std::string::npos);
    }
    EXPECT_NE(ErrorOf(*state, "Game.Vek.LuaProtoData.AddProtoInfo('X', {{'a'}})").find("not a number"),
              std::string::npos);
    EXPECT_EQ(lua_gettop(L()), 0);
}

// Guards the naming rule: S/C with an unsigned 32-bit decimal name message schemas, anything else
// is a record schema found by name only; and that a collision of two names on one id raises.
TEST_F(DecoderFixture, NamesAndCommandIds) {
    Schemas(
        "{S7 = {}, ['S 8'] = {}, ['S+9'] = {}, ['S-0'] = {}, C3 = {}, S = {}, Sabc = {}, ['S-1'] = {},"
        " S4294967295 = {}, S4294967296 = {}, Rec = {}}");
    for (uint32_t id : {7u, 8u, 9u, 0u, 4294967295u})
        EXPECT_EQ(LuaProtoData::m_serverProto.count(id), 1u) << id;
    EXPECT_EQ(LuaProtoData::m_serverProto.size(), 5u);
    EXPECT_EQ(LuaProtoData::m_clientProto.count(3u), 1u);
    EXPECT_EQ(LuaProtoData::m_ParseProtoDic.size(), 11u);
    EXPECT_EQ(LuaProtoData::m_serverProto[7].get(), LuaProtoData::m_ParseProtoDic["S7"].get())
        << "one shared object";
    EXPECT_TRUE(
        Eval("Game.Vek.LuaProtoData.HasProtoInfo('Sabc') and not Game.Vek.LuaProtoData.HasProtoInfo('x')")
            .AsBool());

    std::string err = ErrorOf(*state, "Game.Vek.LuaProtoData.SetProtoInfos({S1 = {}, S01 = {}})");
    EXPECT_NE(err.find("duplicate key"), std::string::npos) << err;
    EXPECT_EQ(LuaProtoData::m_serverProto.size(), 1u);
    EXPECT_TRUE(LuaProtoData::HasProtoInfo("S1") && LuaProtoData::HasProtoInfo("S01"));
    EXPECT_FALSE(LuaProtoData::HasProtoInfo("S7")) << "SetProtoInfos replaces the registry";
}

// Guards AddProtoInfo (registered once, duplicates raise and leave nothing behind) and
// RemoveProtoInfo by name and command id.
TEST_F(DecoderFixture, AddAndRemove) {
    state->DoString("Game.Vek.LuaProtoData.AddProtoInfo('S9', {{'a', 2}, {'b', 4}, {'c', 10}})");
    EXPECT_EQ(LuaProtoData::m_serverProto.size(), 1u);
    EXPECT_EQ(LuaProtoData::m_serverProto[9]->propertys.size(), 3u);
    EXPECT_NE(ErrorOf(*state, "Game.Vek.LuaProtoData.AddProtoInfo('S9', {})").find("duplicate key"),
              std::string::npos);
    EXPECT_NE(ErrorOf(*state, "Game.Vek.LuaProtoData.AddProtoInfo('S09', {})").find("duplicate key"),
              std::string::npos);
    EXPECT_FALSE(LuaProtoData::HasProtoInfo("S09"));
    state->DoString(
        "Game.Vek.LuaProtoData.AddProtoInfo('Empty', {}) Game.Vek.LuaProtoData.AddProtoInfo('C2', {})");
    EXPECT_TRUE(LuaProtoData::HasProtoInfo("Empty"));
    EXPECT_EQ(LuaProtoData::m_clientProto.count(2u), 1u);
    state->DoString(
        "Game.Vek.LuaProtoData.RemoveProtoInfo('S9') Game.Vek.LuaProtoData.RemoveProtoInfo('C2')"
        " Game.Vek.LuaProtoData.RemoveProtoInfo('nothing')");
    EXPECT_TRUE(LuaProtoData::m_serverProto.empty() && LuaProtoData::m_clientProto.empty());
    EXPECT_FALSE(LuaProtoData::HasProtoInfo("S9"));
    state->DoString("Game.Vek.LuaProtoData.RemoveAllProto()");
    EXPECT_TRUE(LuaProtoData::m_ParseProtoDic.empty());
}

// Guards the type-code rule: truncated toward zero, low 8 bits (262 and -250 are 6; 267 is 11).
TEST_F(DecoderFixture, TypeCodesKeepTheirLowEightBits) {
    Schemas("{S1 = {{'a', 262}, {'b', 6.9}, {'c', -250}, {'d', 267, 2}}}");
    auto b = Body(1, {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 1, 4});
    EXPECT_TRUE(Holds(Stack(1, *b), "t.a == 1 and t.b == 2 and t.c == 3 and t.d[1] == 4"));
}

// Guards the dictionaries as scripts read them: tables of the live schema objects.
TEST_F(DecoderFixture, DictionariesForScripts) {
    Schemas("{S5 = {{'k', 4}, {'list', 11, 'Rec'}, {'n', 11, 6}}, Rec = {{'x', 2}}, C6 = {}}");
    EXPECT_TRUE(
        Eval("(function() local P = Game.Vek.LuaProtoData\n"
             " local s = P.GetServerProtoDic()[5].propertys\n"
             " local all = P.GetAllProtoDic()\n"
             " return #s == 3 and s[1].dataKey == 'k' and s[1].dataType == 4 and s[1].extArrayType == 0\n"
             "  and s[2].extArrayType == 2 and s[2].strArrayDataType == 'Rec'\n"
             "  and s[3].extArrayType == 1 and s[3].intArrayDataType == 6 and s[3].strArrayDataType == nil\n"
             "  and all.Rec ~= nil and P.GetClientProtoDic()[6] ~= nil and P.m_serverProto[5] ~= nil\n"
             "  and P.editorCheckArray == true and P.editorCheckArrayLength == 5000\n"
             "  and Game.Vek.ProtoByteDataType.tSDouble == 13 and Game.Vek.extArrayEnum.Proto == 2 end)()")
            .AsBool());
}

// Guards against a schema freed under a running decode: a log writer that reaches the registry
// while a packet is decoded is refused, and the decode completes.
TEST_F(DecoderFixture, RegistryRefusesChangesWhileDecoding) {
    Schemas("{S1 = {{'a', 0}, {'b', 2}}}");
    std::string refused;
    CustomLog::SetDebuggerLog({[&](vessa::LogType, std::string_view) {
                                   try {
                                       LuaProtoData::RemoveAllProto();
                                   } catch (const std::logic_error& e) {
                                       refused = e.what();
                                   }
                               },
                               [](bool) {}});
    auto b = Body(1, {1, 2});
    EXPECT_TRUE(Stack(1, *b).IsNil());
    EXPECT_NE(refused.find("cannot change"), std::string::npos);
    EXPECT_TRUE(LuaProtoData::HasProtoInfo("S1"));
}

}  // namespace
