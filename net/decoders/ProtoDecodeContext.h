// The state of one decode that both packet decoders carry through their recursion: the VM, the
// cursor, the command (for error lines), the slot of the VM's key array, the nesting depth and the
// count of records that consumed no bytes, and the error lines both write in the same words; also
// the reading of one scalar field, which both decoders do alike. The position write-back puts the
// cursor's position into the buffer when the decode ends, also when a Lua error unwinds it.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "launcher/log/CustomLog.h"
#include "net/bytes/ByteBuffer.h"
#include "net/decoders/ProtoProperty.h"
#include "net/decoders/ProtoWireReader.h"
#include "script_runtime/Loom.h"

namespace Game::Vek::proto_wire {

struct DecodeContext {
    lua_State* L;
    Cursor c;
    uint32_t cmd;
    int keys;  // the VM's key array, below every table of the decode
    int depth = 0;
    uint32_t empty = 0;
    bool limitLogged = false;

    std::string Cmd() const { return std::to_string(cmd); }
    // A nesting or empty-record limit was reached; logged once per decode.
    void LimitFailure(const std::string& what) {
        if (limitLogged) return;
        limitLogged = true;
        CustomLog::LogerError("proto " + Cmd() + " " + what);
    }
    void UnknownType(uint8_t code) const {
        CustomLog::LogerError("UnKnow Data Type Proto:" + Cmd() + " DataType:" + std::to_string(code));
    }
    void ValueFault(const std::exception& e) const {
        Loom::LogOnMainThread("Parser Proto Value Proto:" + Cmd() + " ErrMsg:" + e.what());
    }
};

// One scalar field of a record into the table at t: key and value pushed and raw-set, or the stack
// back at t and false (a value that does not fit, an unknown type code, a fault while reading).
// Inlined into each record loop: a call per field costs more than the field's own work.
[[gnu::always_inline]] inline bool ParserValue(DecodeContext& x, int t, const ProtoProperty& p) {
    if (x.c.AtEnd()) return false;
    try {
        if (p.dataKey) lua_rawgeti(x.L, x.keys, p.keyIndex);
        ReadResult r = x.c.PushValue(x.L, p.dataType);
        if (r == ReadResult::Ok) {
            if (!p.dataKey) throw ProtoDecodeError(kKeyNotString);  // read, but it cannot be stored
            lua_rawset(x.L, t);
            return true;
        }
        lua_settop(x.L, t);
        if (r == ReadResult::Unknown) x.UnknownType(p.dataType);
    } catch (const std::exception& e) {
        lua_settop(x.L, t);
        x.ValueFault(e);
    }
    return false;
}

struct PositionWriteBack {
    DecodeContext& x;
    ByteBuffer& b;
    ~PositionWriteBack() { b.set_intReadIndex(x.c.pos()); }
};

}  // namespace Game::Vek::proto_wire
