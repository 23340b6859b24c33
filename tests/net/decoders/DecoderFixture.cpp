#include "tests/net/decoders/DecoderFixture.h"

#include <cstring>

#include "engine/log/Logger.h"
#include "launcher/log/CustomLog.h"
#include "net/bytes/NetBytesRegistration.h"
#include "net/bytes/WireSettings.h"
#include "net/decoders/DecodersRegistration.h"
#include "net/decoders/LuaProtoData.h"
#include "net/decoders/LuaProtoDataOptimal.h"
#include "net/decoders/ProtoKeyCache.h"
#include "net/gamenet/NetRegistration.h"
#include "net/transport/NetTransportRegistration.h"
#include "script_runtime/Loom.h"

namespace decoder_test {

using Game::Vek::ByteBuffer;

namespace {

std::string Describe(lua_State* L, int idx) {
    size_t len;
    const char* s = luaL_tolstring(L, idx, &len);
    std::string out(s, len);
    lua_pop(L, 1);
    return out;
}

bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

}  // namespace

bool DeepEqual(lua_State* L, int a, int b, std::string* why) {
    if (!lua_checkstack(L, 8)) return Fail(why, "Lua stack exhausted");  // nested tables recurse here
    a = lua_absindex(L, a);
    b = lua_absindex(L, b);
    int ta = lua_type(L, a), tb = lua_type(L, b);
    if (ta != tb)
        return Fail(why, std::string("types ") + lua_typename(L, ta) + " vs " + lua_typename(L, tb));
    switch (ta) {
        case LUA_TNUMBER:
            if (lua_isinteger(L, a) != lua_isinteger(L, b)) return Fail(why, "integer vs float");
            if (lua_isinteger(L, a) ? lua_tointeger(L, a) != lua_tointeger(L, b)
                                    : lua_tonumber(L, a) != lua_tonumber(L, b))
                return Fail(why, Describe(L, a) + " vs " + Describe(L, b));
            return true;
        case LUA_TUSERDATA: {
            bool kind = (lua::ToInt64Box(L, a) != nullptr) == (lua::ToInt64Box(L, b) != nullptr) &&
                        (lua::ToUInt64Box(L, a) != nullptr) == (lua::ToUInt64Box(L, b) != nullptr);
            if (!kind || Describe(L, a) != Describe(L, b))
                return Fail(why, Describe(L, a) + " vs " + Describe(L, b));
            return true;
        }
        case LUA_TTABLE: {
            int na = 0, nb = 0;
            lua_pushnil(L);
            while (lua_next(L, a)) {
                ++na;
                lua_pushvalue(L, -2);
                lua_rawget(L, b);
                std::string inner;
                if (!DeepEqual(L, -2, -1, &inner)) {
                    std::string key = Describe(L, -3);
                    lua_pop(L, 3);
                    return Fail(why, "[" + key + "] " + inner);
                }
                lua_pop(L, 2);
            }
            lua_pushnil(L);
            while (lua_next(L, b)) {
                ++nb;
                lua_pop(L, 1);
            }
            if (na != nb) return Fail(why, "key counts " + std::to_string(na) + " vs " + std::to_string(nb));
            return true;
        }
        default:
            if (!lua_rawequal(L, a, b)) return Fail(why, Describe(L, a) + " vs " + Describe(L, b));
            return true;
    }
}

int NextRegistryRef(lua_State* L) {
    lua_pushboolean(L, 1);
    int r = luaL_ref(L, LUA_REGISTRYINDEX);
    luaL_unref(L, LUA_REGISTRYINDEX, r);
    return r;
}

void DecoderFixture::SetUp() {
    vessa::Logger::SetStderrEnabled(false);
    CustomLog::ResetForTests();
    CustomLog::SetDebuggerLog({[this](vessa::LogType type, std::string_view msg) {
                                   lines.push_back(std::string(type == vessa::LogType::Log ? "L: " : "E: ") +
                                                   std::string(msg));
                               },
                               [](bool) {}});
    Game::Vek::WireSettings::ResetDefaults();
    Game::Vek::LuaProtoData::RemoveAllProto();
    player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
    Game::Vek::Loom::Clear();
    Game::Vek::Loom::Create();
    player->Step(0.02);
    lua::FileHook::Install(nullptr);
    state = std::make_unique<lua::State>();
    lua::Registry reg(*state);
    RegisterNetBytes(reg);
    RegisterNetTransport(reg);
    RegisterNetDecoders(reg);
    RegisterNet(reg);
    state->Start();
    // The decoders keep one registry slot per VM for their key array; taking it now lets every
    // test see a decode leave the registry exactly as it found it.
    lua_settop(L(), Game::Vek::ProtoKeyCache::Push(L()) - 1);
}

void DecoderFixture::TearDown() {
    state.reset();
    lua::FileHook::Install(nullptr);
    Game::Vek::LuaProtoData::RemoveAllProto();
    Game::Vek::Loom::Destroy();
    Game::Vek::Loom::Clear();
    player.reset();
    CustomLog::ResetForTests();
    Game::Vek::WireSettings::ResetDefaults();
    vessa::Logger::SetStderrEnabled(true);
}

void DecoderFixture::Schemas(const std::string& luaTable) {
    state->DoString("Game.Vek.LuaProtoData.SetProtoInfos(" + luaTable + ")", "@schemas.lua");
}

std::shared_ptr<ByteBuffer> DecoderFixture::Body(uint32_t cmd, const std::vector<uint8_t>& bytes) {
    auto data = vessa::MakeByteArray(bytes.size() + 8);  // a body array may be longer than its data
    if (!bytes.empty()) std::memcpy(data->data(), bytes.data(), bytes.size());
    return std::make_shared<ByteBuffer>(cmd, static_cast<int>(bytes.size()), data);
}

bool DecoderFixture::Holds(const lua::Value& t, const std::string& pred) {
    if (t.IsNil()) return false;
    auto fn = state->DoString("return function(t) return " + pred + " end", "@pred.lua").front().AsFunction();
    return fn.Invoke<bool>(t);
}

lua::Value DecoderFixture::Eval(const std::string& expr) {
    auto r = state->DoString("return " + expr, "@eval.lua");
    return r.empty() ? lua::Value() : r.front();
}

lua::Value DecoderFixture::Binding(uint32_t cmd, ByteBuffer& b) {
    int top = lua_gettop(L());
    Game::Vek::LuaProtoData::PushParserProto(L(), cmd, b);
    EXPECT_EQ(lua_gettop(L()), top + 1) << "the binding decoder pushes exactly one value";
    lua::Value v = lua::Value::FromStack(L(), -1);
    lua_settop(L(), top);
    return v;
}

lua::Value DecoderFixture::Stack(uint32_t cmd, ByteBuffer& b) {
    int top = lua_gettop(L());
    int n = Game::Vek::LuaProtoDataOptimal::ParserProto(L(), cmd, b);
    EXPECT_EQ(lua_gettop(L()), top + n) << "the stack decoder restores the top or adds its table";
    lua::Value v;
    if (n == 1) {
        EXPECT_TRUE(lua_istable(L(), -1));
        v = lua::Value::FromStack(L(), -1);
    }
    lua_settop(L(), top);
    return v;
}

void DecoderFixture::DrainMainThread() {
    player->Step(0.02);
}

size_t DecoderFixture::CountLogged(const std::string& text) const {
    size_t n = 0;
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

bool DecoderFixture::Logged(const std::string& text) const {
    return CountLogged(text) > 0;
}

}  // namespace decoder_test
