// The two decoders' failure rules side by side: one table of schemas and bodies, each row stating
// what the binding decoder (forgiving: keeps what it read) and the stack decoder (all or nothing)
// give, which line each writes, and where each leaves the read position.
#include "tests/net/decoders/DecoderFixture.h"

#include "net/bytes/ByteMemoryCache.h"

namespace {

using decoder_test::DecoderFixture;
using Bytes = std::vector<uint8_t>;

enum class BodyKind { Normal, ShortArray, Released };

struct Side {
    const char* table;  // predicate over t; null: no table
    const char* line;   // a line this decoder writes ("" for none expected)
    uint32_t pos;       // read position afterwards
};

struct FailRow {
    const char* name;
    const char* schemas;
    uint32_t cmd;
    Bytes bytes;
    Side binding;
    Side stack;
    BodyKind kind = BodyKind::Normal;
};

const char* kShort = "E: proto 1 length error, bytes length is not right";
const char* kNotEnd = "E: proto 1 length error, bytes not read to end:";

Bytes Repeat(Bytes unit, int n) {
    Bytes out;
    for (int i = 0; i < n; ++i) out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

const FailRow kRows[] = {
    {"single values, empty body",
     "{S1 = {{'a', 6}, {'b', 1}}}",
     1,
     {},
     {"next(t) == nil", kShort, 0},
     {nullptr, kShort, 0}},
    {"array with fewer than 2 bytes left",
     "{S1 = {{'a', 11, 6}}}",
     1,
     {5},
     {"#t.a == 0", kNotEnd, 0},
     {"#t.a == 0", kNotEnd, 0}},
    {"count larger than the data",
     "{S1 = {{'a', 11, 5}}}",
     1,
     {0, 3, 0, 1, 0, 2},
     {"#t.a == 2 and t.a[1] == 1 and t.a[2] == 2", kShort, 6},
     {nullptr, kShort, 6}},
    {"unknown element code 0, count 0",
     "{S1 = {{'a', 11, 0}}}",
     1,
     {0, 0},
     {"next(t.a) == nil", "", 2},
     {"next(t.a) == nil", "", 2}},
    {"unknown element code 11, count 0",
     "{S1 = {{'a', 11, 11}}}",
     1,
     {0, 0},
     {"next(t.a) == nil", "", 2},
     {"next(t.a) == nil", "", 2}},
    {"unknown element code, count 1",
     "{S1 = {{'a', 11, 0}}}",
     1,
     {0, 1, 5},
     {"next(t.a) == nil", "E: UnKnow Array Value Data Type, Proto:1 DataType:0", 2},
     {nullptr, "E: UnKnow Data Type Proto:1 DataType:0", 2}},
    {"bytes left after the last field",
     "{S1 = {{'a', 2}}}",
     1,
     {1, 2},
     {"t.a == 1", kNotEnd, 1},
     {"t.a == 1", kNotEnd, 1}},
    {"only a client schema",
     "{C5 = {{'a', 2}}}",
     5,
     {1},
     {nullptr, "E: proto 5 define not found", 0},
     {nullptr, "E: proto 5 define not found", 0}},
    {"single value fails, next field goes on",
     "{S1 = {{'a', 6}, {'b', 2}}}",
     1,
     {9},
     {"t.a == nil and t.b == 9", kShort, 1},
     {nullptr, kShort, 1}},
    {"array fails at message level",
     "{S1 = {{'a', 11, 4}, {'x', 2}}}",
     1,
     {0, 2, 0, 5, 9},
     {"#t.a == 1 and t.a[1] == 5 and t.x == 9", kShort, 5},
     {nullptr, kShort, 4}},
    {"element schema missing, message level",
     "{S1 = {{'a', 11, 'Nope'}, {'x', 2}}}",
     1,
     {0, 1, 9},
     {"next(t.a) == nil and t.x == 9", kShort, 3},
     {nullptr, kShort, 2}},
    {"failing Proto element inside a record element",
     "{S1 = {{'r', 11, 'R'}}, R = {{'a', 11, 'Nope'}, {'y', 2}}}",
     1,
     {0, 1, 0, 0, 7},
     {"#t.r == 1 and next(t.r[1].a) == nil and t.r[1].y == 7", kShort, 5},
     {nullptr, kShort, 5}},
    {"failing record element",
     "{S1 = {{'r', 11, 'R'}}, R = {{'k', 4}, {'v', 2}}}",
     1,
     {0, 3, 0, 1, 5, 0, 2},
     {"#t.r == 2 and t.r[1].k == 1 and t.r[1].v == 5 and t.r[2].k == 2 and t.r[2].v == nil", kShort, 7},
     {nullptr, kShort, 7}},
    {"field key that is not a string",
     "{S1 = {{1, 2}, {'b', 2}}}",
     1,
     {1, 2},
     {"t.b == 2 and t[1] == nil", "L: Parser Proto Value Proto:1 ErrMsg:the field's key is not a string", 2},
     {nullptr, "L: Parser Proto Value Proto:1 ErrMsg:the field's key is not a string", 2}},
    {"array under a key that is not a string",
     "{S1 = {{'x', 2}, {true, 11, 2}, {'y', 2}}}",
     1,
     {1, 0, 1, 5, 6},
     {"t.x == 1 and t.y == nil", "E: Parser Table Value Proto:1 ErrMsg:the field's key is not a string", 4},
     {nullptr, "E: Parser Table Value Proto:1 ErrMsg:the field's key is not a string", 4}},
    {"self-referring schema nested past the cap",
     "{S1 = {{'r', 11, 'R'}}, R = {{'r', 11, 'R'}}}",
     1,
     Repeat({0, 1}, 70),
     {"#t.r == 1", "E: proto 1 nesting deeper than 64 levels", 130},
     {nullptr, "E: proto 1 nesting deeper than 64 levels", 130}},
    {"too many records without data",
     "{S1 = {{'r', 11, 'E'}, {'s', 11, 'E'}}, E = {}}",
     1,
     {0xFF, 0xFF, 0xFF, 0xFF},
     {"#t.r == 65535 and #t.s == 2", "E: proto 1 has too many records without data", 4},
     {nullptr, "E: proto 1 has too many records without data", 4}},
    {"readable size beyond the body array",
     "{S1 = {{'a', 6}}}",
     1,
     {1, 2, 3, 4},
     {"next(t) == nil", "L: Parser Proto Value Proto:1 ErrMsg:read past the end of the body array", 0},
     {nullptr, "L: Parser Proto Value Proto:1 ErrMsg:read past the end of the body array", 0},
     BodyKind::ShortArray},
    {"released buffer",
     "{S1 = {{'a', 2}}}",
     1,
     {1},
     {"next(t) == nil", "L: Parser Proto Value Proto:1 ErrMsg:the buffer is released", 0},
     {nullptr, "L: Parser Proto Value Proto:1 ErrMsg:the buffer is released", 0},
     BodyKind::Released},
};

std::shared_ptr<Game::Vek::ByteBuffer> Make(const FailRow& r) {
    switch (r.kind) {
        case BodyKind::ShortArray:  // a script-built buffer that claims more bytes than its array has
            return std::make_shared<Game::Vek::ByteBuffer>(r.cmd, static_cast<int>(r.bytes.size()),
                                                           vessa::MakeByteArray(r.bytes.data(), 2));
        case BodyKind::Released: {
            auto b = DecoderFixture::Body(r.cmd, r.bytes);
            b->Release();
            return b;
        }
        default:
            return DecoderFixture::Body(r.cmd, r.bytes);
    }
}

class FailureRules : public DecoderFixture {
protected:
    void Check(const FailRow& r, const Side& side, bool binding) {
        SCOPED_TRACE(binding ? "binding decoder" : "stack decoder");
        lines.clear();
        auto b = Make(r);
        int refs = decoder_test::NextRegistryRef(L());
        lua::Value t = binding ? Binding(r.cmd, *b) : Stack(r.cmd, *b);
        DrainMainThread();
        if (side.table) {
            EXPECT_TRUE(Holds(t, side.table)) << side.table;
        } else {
            EXPECT_TRUE(t.IsNil());
        }
        if (*side.line) {
            EXPECT_TRUE(Logged(side.line)) << side.line;
        } else {
            EXPECT_TRUE(lines.empty()) << lines.front();
        }
        EXPECT_EQ(b->intReadIndex(), side.pos);
        t = lua::Value();
        EXPECT_EQ(decoder_test::NextRegistryRef(L()), refs) << "registry references balanced";
    }
};

// Guards each decoder's rule for every failure case, the lines and the read positions.
TEST_F(FailureRules, SideBySide) {
    for (const FailRow& r : kRows) {
        SCOPED_TRACE(r.name);
        Schemas(r.schemas);
        Check(r, r.binding, true);
        Check(r, r.stack, false);
    }
}

// Guards against a count from the server sizing tables: a huge count over a few bytes must not
// reserve room for the count.
TEST_F(FailureRules, PresizeIsCappedByTheBytesLeft) {
    Schemas("{S1 = {{'a', 11, 6}}, S2 = {{'r', 11, 'R'}}, R = {{'k', 2}}}");
    struct Track {
        lua_Alloc real;
        void* ud;
        size_t largest = 0;
    } track;
    track.real = lua_getallocf(L(), &track.ud);
    lua_setallocf(
        L(),
        [](void* ud, void* p, size_t osize, size_t nsize) -> void* {
            auto* t = static_cast<Track*>(ud);
            if (nsize > t->largest) t->largest = nsize;
            return t->real(t->ud, p, osize, nsize);
        },
        &track);
    auto a = Body(1, {0xFF, 0xFF, 0, 0, 0, 1}), r = Body(2, {0xFF, 0xFF, 1, 2, 3});
    EXPECT_TRUE(Stack(1, *a).IsNil());
    EXPECT_TRUE(Stack(2, *r).IsNil());
    lua_setallocf(L(), track.real, track.ud);
    EXPECT_LT(track.largest, 4096u) << "65535 elements would need about 1 MiB";
}

}  // namespace
