// The field keys of every registered schema as one array of script strings per VM, kept in one
// slot of the VM's registry, so a decoder pushes a key with one array read instead of finding its
// text again for every value of every packet (Lua's own cache of C-string keys is small and
// address-hashed, so whether keys hit it depends on where the schema happens to sit in memory).
// The array is rebuilt in the same slot when the registry changes, and moves when another VM
// decodes; each field knows its index in it. Main thread; the state must belong to a lua::State.
#pragma once

struct lua_State;

namespace Game::Vek {

class ProtoKeyCache {
public:
    // Pushes the key array for L's VM and returns its (absolute) stack index. A Lua memory error
    // propagates, so call it inside a protected call.
    static int Push(lua_State* L);
};

}  // namespace Game::Vek
