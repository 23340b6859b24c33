// ByteBuffer from Lua: writing and reading a 100-field mixed packet, per field, against a
// registered method that does no work (the binding's floor for one call) and against Lua 5.3's own
// string.pack / string.unpack of the same layout, all in one run. items_per_second counts fields.
// The paired cases give the goals (the mixed reads and writes against the no-op method) and, without
// a goal, the same pairing for 100 reads of each kind alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/common/Paired.h"
#include "launcher/log/CustomLog.h"
#include "lua/Binding.h"
#include "net/bytes/NetBytesRegistration.h"
#include "net/decoders/DecodersRegistration.h"
#include "net/gamenet/NetRegistration.h"
#include "net/transport/NetTransportRegistration.h"

namespace {

struct Nop {
    void Take(int) {}
    int Give() { return 1; }
};

struct NopWithProperty {
    void Take(int) {}
    int Give() { return 1; }
    int size = 0;
};

struct Kind {
    const char* writer;
    const char* reader;
    const char* value;
    const char* pack;
};

// The mixed layout, repeated ten times to make 100 fields.
const Kind kKinds[10] = {
    {"WriteInt", "ReadInt", "-123456", "i4"},        {"WriteShort", "ReadShort", "-321", "i2"},
    {"WriteByte", "ReadByte", "200", "B"},           {"WriteBoolean", "ReadBoolean", "true", "B"},
    {"WriteString", "ReadString", "'name-7'", "s2"}, {"WriteLong", "ReadLong", "1234567890123", "i8"},
    {"WriteUInt", "ReadUInt", "4000000000", "I4"},   {"WriteUShort", "ReadUShort", "65000", "I2"},
    {"WriteSByte", "ReadSByte", "-5", "b"},          {"WriteDouble", "ReadDouble", "42.0", "i8"},
};

std::string Chunks() {
    std::string write = "function write_buffer()\n local b = ByteBuffer.New(1, 1024)\n";
    std::string read = "function read_buffer(b)\n b.intReadIndex = 0\n local v\n";
    std::string nopWrite = "function nop_write()\n local o = nop\n";
    std::string nopRead = "function nop_read()\n local o = nop\n local v\n";
    std::string fmt = ">", args;
    for (int i = 0; i < 100; ++i) {
        const Kind& k = kKinds[i % 10];
        write += std::string(" b:") + k.writer + "(" + k.value + ")\n";
        read += std::string(" v = b:") + k.reader + "()\n";
        nopWrite += std::string(" o:Take(1)\n");
        nopRead += std::string(" v = o:Give()\n");
        fmt += k.pack;
        args += std::string(i ? ", " : "") + (std::string(k.value) == "true"   ? "1"
                                              : std::string(k.value) == "42.0" ? "42"
                                                                               : k.value);
    }
    write += " return b\nend\n";
    read += " return v\nend\n";
    nopWrite += "end\n";
    nopRead += " return v\nend\n";
    std::string pack =
        "PACK_FMT = '" + fmt + "'\nfunction lua_pack()\n return string.pack(PACK_FMT, " + args + ")\nend\n";
    std::string unpack = "function lua_unpack(s)\n return string.unpack(PACK_FMT, s)\nend\n";
    std::string nopp = nopWrite + nopRead;
    for (std::string from : {"nop_write", "nop_read", "local o = nop\n"}) {
        std::string to = from == "local o = nop\n" ? "local o = nopp\n" : from + "_property_class";
        for (size_t at = nopp.find(from); at != std::string::npos; at = nopp.find(from, at + to.size()))
            nopp.replace(at, from.size(), to);
    }
    // One reader per kind over 100 values of that kind (the breakdown of the mixed figure).
    std::string kinds;
    for (const Kind& k : kKinds) {
        kinds += std::string("do local w = ByteBuffer.New(1, 1024)\n for i = 1, 100 do w:") + k.writer + "(" +
                 k.value + ") end\n packet_" + k.reader +
                 " = ByteBuffer.New(1, w.intWriteIndex, w:GetStreamBytes())\nend\n";
        kinds += std::string("function only_") + k.reader + "(b)\n b.intReadIndex = 0\n local v\n";
        for (int i = 0; i < 100; ++i) kinds += std::string(" v = b:") + k.reader + "()\n";
        kinds += " return v\nend\n";
    }
    return "ByteBuffer = Game.Vek.ByteBuffer\n" + write + read + nopWrite + nopRead + nopp + pack + unpack +
           kinds;
}

struct Env {
    std::unique_ptr<lua::State> state;
    Env() {
        CustomLog::SetDebuggerLog({[](vessa::LogType, std::string_view) {}, [](bool) {}});
        state = std::make_unique<lua::State>();
        lua::Registry reg(*state);
        RegisterNetBytes(reg);
        RegisterNetTransport(reg);
        RegisterNetDecoders(reg);
        RegisterNet(reg);
        reg.Class<Nop>("BenchNop").Method("Take", &Nop::Take).Method("Give", &Nop::Give);
        // The same do-nothing methods on a class that also has a property, as ByteBuffer has: its
        // member lookup goes through the binding's index function instead of a plain method table.
        reg.Class<NopWithProperty>("BenchNopWithProperty")
            .Method("Take", &NopWithProperty::Take)
            .Method("Give", &NopWithProperty::Give)
            .Field("size", &NopWithProperty::size);
        state->Start();
        state->SetGlobal("nop", std::make_shared<Nop>());
        state->SetGlobal("nopp", std::make_shared<NopWithProperty>());
        state->DoString(Chunks());
        // The read side reads a read buffer over the bytes the write side produced.
        state->DoString(
            "local w = write_buffer()\n"
            "packet = ByteBuffer.New(1, w.intWriteIndex, w:GetStreamBytes())\n"
            "packed = lua_pack()\n"
            "assert(#packed == w.intWriteIndex)");
    }
};

Env& E() {
    static Env env;
    return env;
}

// Calls the global `fn` with the global `arg` (or nothing) once per iteration.
void Call(benchmark::State& st, const char* fn, const char* arg) {
    lua_State* L = E().state->L();
    lua_settop(L, 0);
    for (auto _ : st) {
        lua_getglobal(L, fn);
        int n = 0;
        if (arg) {
            lua_getglobal(L, arg);
            n = 1;
        }
        lua_call(L, n, LUA_MULTRET);
        lua_settop(L, 0);
    }
    st.SetItemsProcessed(static_cast<int64_t>(st.iterations() * 100));
}

// Writing includes creating the buffer (from the pool) and, below, releasing it.
void BM_ByteBufferWrite100(benchmark::State& st) {
    lua_State* L = E().state->L();
    E().state->DoString("function write_release() write_buffer():Release() end");
    Call(st, "write_release", nullptr);
    (void)L;
}
void BM_NopMethodWrite100(benchmark::State& st) {
    Call(st, "nop_write", nullptr);
}
void BM_NopPropertyClassWrite100(benchmark::State& st) {
    Call(st, "nop_write_property_class", nullptr);
}
void BM_NopPropertyClassRead100(benchmark::State& st) {
    Call(st, "nop_read_property_class", nullptr);
}
void BM_StringPack100(benchmark::State& st) {
    Call(st, "lua_pack", nullptr);
}
void BM_ByteBufferRead100(benchmark::State& st) {
    Call(st, "read_buffer", "packet");
}
void BM_NopMethodRead100(benchmark::State& st) {
    Call(st, "nop_read", nullptr);
}
void BM_StringUnpack100(benchmark::State& st) {
    Call(st, "lua_unpack", "packed");
}

BENCHMARK(BM_ByteBufferWrite100);
BENCHMARK(BM_NopMethodWrite100);
BENCHMARK(BM_NopPropertyClassWrite100);
BENCHMARK(BM_StringPack100);
BENCHMARK(BM_ByteBufferRead100);
BENCHMARK(BM_NopMethodRead100);
BENCHMARK(BM_NopPropertyClassRead100);
BENCHMARK(BM_StringUnpack100);

// Paired: the 100 reads (or writes) against the 100 do-nothing method calls, per field (goals).
void CallOnce(lua_State* L, const char* fn, const char* arg) {
    lua_getglobal(L, fn);
    int n = 0;
    if (arg) {
        lua_getglobal(L, arg);
        n = 1;
    }
    lua_call(L, n, LUA_MULTRET);
    lua_settop(L, 0);
}

void PairedFields(benchmark::State& st, const char* fn, const char* arg, const char* nop, const char* goal,
                  double target = 1.3) {
    lua_State* L = E().state->L();
    lua_settop(L, 0);
    auto batch = [L](const char* f, const char* a) {
        return [L, f, a] {
            for (int i = 0; i < 20; ++i) CallOnce(L, f, a);
        };
    };
    vessa_bench::PairedResult r;
    for (auto _ : st) r = vessa_bench::Paired(vessa_bench::Pairs(300), batch(fn, arg), batch(nop, nullptr));
    vessa_bench::Report(st, r, 20 * 100, goal, target);
}

void BM_Paired_ByteBufferReadVsNop(benchmark::State& st) {
    PairedFields(st, "read_buffer", "packet", "nop_read", "ByteBuffer read per field / no-op method");
}
// The same pairing for 100 reads of one kind (no goal): where the mixed figure's time goes.
void BM_Paired_ByteBufferReadKindVsNop(benchmark::State& st) {
    const Kind& k = kKinds[st.range(0)];
    st.SetLabel(k.reader);
    const std::string fn = std::string("only_") + k.reader, arg = std::string("packet_") + k.reader;
    PairedFields(st, fn.c_str(), arg.c_str(), "nop_read", "", 0);
}
BENCHMARK(BM_Paired_ByteBufferReadKindVsNop)->DenseRange(0, 9)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Paired_ByteBufferWriteVsNop(benchmark::State& st) {
    E().state->DoString("function write_release() write_buffer():Release() end");
    PairedFields(st, "write_release", nullptr, "nop_write", "ByteBuffer write per field / no-op method");
}
BENCHMARK(BM_Paired_ByteBufferReadVsNop)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paired_ByteBufferWriteVsNop)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
