// Differential test of the two decoders on random schemas and data: the stack decoder gives a
// table exactly when the binding decoder reports full success, and then both tables are deep-equal
// and both leave the read position at the same place.
#include <random>

#include "tests/net/decoders/DecoderFixture.h"

#include "net/decoders/LuaProtoData.h"
#include "net/decoders/LuaProtoDataOptimal.h"
#include "script_runtime/Loom.h"

namespace {

using decoder_test::DecoderFixture;
using Bytes = std::vector<uint8_t>;

struct Field {
    std::string key;  // "" : a key that is not a string
    int code;         // 11: array
    int element = 0;  // Value array element code
    int record = -1;  // Proto array: schema index; -2 a name nobody registered
};

struct Schema {
    std::vector<Field> fields;
};

class Generator {
public:
    explicit Generator(uint32_t seed) : rng_(seed) {}

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool Chance(int percent) { return Pick(100) < percent; }

    int ValueCode() {
        static const int kCodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16};
        if (Chance(3)) return Chance(50) ? 0 : 17;
        return kCodes[Pick(15)];
    }

    // Schema 0 is the message S1; the others records R1..Rn.
    std::vector<Schema> Schemas() {
        std::vector<Schema> all(1 + static_cast<size_t>(Pick(4)));
        for (Schema& s : all) {
            int n = Pick(6);
            for (int i = 0; i < n; ++i) {
                Field f;
                f.key = Chance(2) ? "" : "f" + std::to_string(Chance(5) ? 0 : i);
                int kind = Pick(10);
                if (kind < 6) {
                    f.code = ValueCode();
                } else if (kind < 8) {
                    f.code = 11;
                    f.element = ValueCode();
                } else {
                    f.code = 11;
                    f.record = Chance(5) ? -2 : Pick(static_cast<int>(all.size()));
                }
                s.fields.push_back(f);
            }
        }
        return all;
    }

    std::string Lua(const std::vector<Schema>& all) {
        std::string out = "{";
        for (size_t i = 0; i < all.size(); ++i) {
            out += (i == 0 ? "S1" : "R" + std::to_string(i)) + " = {";
            for (const Field& f : all[i].fields) {
                out += "{" + (f.key.empty() ? std::string("7") : "'" + f.key + "'") + ", " +
                       std::to_string(f.code);
                if (f.code == 11) {
                    out += ", " + (f.record == -1   ? std::to_string(f.element)
                                   : f.record == -2 ? "'Missing'"
                                   : f.record == 0  ? "'S1'"
                                                    : "'R" + std::to_string(f.record) + "'");
                }
                out += "}, ";
            }
            out += "}, ";
        }
        return out + "}";
    }

    void Value(int code, Bytes& out) {
        auto put = [&](int n) {
            for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(Chance(20) ? 0xFF : Pick(256)));
        };
        switch (code) {
            case 1:
            case 2:
            case 3:
                put(1);
                break;
            case 4:
            case 5:
                put(2);
                break;
            case 6:
            case 7:
                put(4);
                break;
            case 10:
            case 16: {
                int n = Pick(6);
                out.push_back(0);
                out.push_back(static_cast<uint8_t>(n));
                for (int i = 0; i < n; ++i)
                    out.push_back(static_cast<uint8_t>(Chance(70) ? 'a' + Pick(26) : Pick(256)));
                break;
            }
            case 0:
            case 17:
                put(1);
                break;
            default:
                put(8);
                break;
        }
    }

    void Record(const std::vector<Schema>& all, const Schema& s, int depth, Bytes& out) {
        for (const Field& f : s.fields) {
            if (f.code != 11) {
                Value(f.code, out);
                continue;
            }
            int count = depth > 3 ? 0 : Pick(4);
            out.push_back(0);
            out.push_back(static_cast<uint8_t>(count));
            for (int i = 0; i < count; ++i) {
                if (f.record >= 0) {
                    Record(all, all[static_cast<size_t>(f.record)], depth + 1, out);
                } else if (f.record == -1) {
                    Value(f.element, out);
                }
            }
        }
    }

    Bytes Body(const std::vector<Schema>& all) {
        Bytes out;
        if (Chance(10)) {
            int n = Pick(40);
            for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(Pick(256)));
            return out;
        }
        Record(all, all[0], 0, out);
        int mutation = Pick(10);
        if (mutation == 0 && !out.empty())
            out.resize(static_cast<size_t>(Pick(static_cast<int>(out.size()))));
        if (mutation == 1) out.push_back(static_cast<uint8_t>(Pick(256)));
        if (mutation == 2 && !out.empty())
            out[static_cast<size_t>(Pick(static_cast<int>(out.size())))] ^= 0x80;
        return out;
    }

private:
    std::mt19937 rng_;
};

// Guards the equivalence of the two decoders' success rules and results on random input.
TEST_F(DecoderFixture, DifferentialRandomSchemas) {
    int successes = 0, failures = 0;
    for (uint32_t seed = 1; seed <= 1500; ++seed) {
        Generator gen(seed);
        auto schemas = gen.Schemas();
        std::string text = gen.Lua(schemas);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + text);
        Schemas(text);
        for (int round = 0; round < 4; ++round) {
            Bytes body = gen.Body(schemas);
            auto b1 = Body(1, body), b2 = Body(1, body);
            lines.clear();
            int refs = decoder_test::NextRegistryRef(L());
            Game::Vek::LuaProtoData::PushParserProto(L(), 1, *b1);
            bool fullSuccess = !Logged("bytes length is not right");
            int n = Game::Vek::LuaProtoDataOptimal::ParserProto(L(), 1, *b2);
            ASSERT_EQ(lua_gettop(L()), 1 + n);
            ASSERT_EQ(n == 1, fullSuccess) << "body of " << body.size() << " bytes";
            if (n == 1) {
                std::string why;
                ASSERT_TRUE(decoder_test::DeepEqual(L(), 1, 2, &why)) << why;
                ASSERT_EQ(b1->intReadIndex(), b2->intReadIndex());
                ++successes;
            } else {
                ++failures;
            }
            lua_settop(L(), 0);
            ASSERT_EQ(decoder_test::NextRegistryRef(L()), refs);
        }
        Game::Vek::Loom::Clear();
    }
    EXPECT_GT(successes, 500);
    EXPECT_GT(failures, 500);
}

}  // namespace
