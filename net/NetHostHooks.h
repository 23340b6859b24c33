// Hands the networking to the script host at start-up: RegisterNet fills the host's "net"
// registration slot, the stack decoder becomes the hand-kept Game.Vek.LuaProtoDataOptimal.ParserProto
// entry, and GameNetWork's Update runs every fixed step. Call once, before the main component is
// added; main thread.
#pragma once

namespace Game::Vek {

struct NetHostHooks {
    static void Install();
    // Takes the three back (tests, shutdown).
    static void Remove();
};

}  // namespace Game::Vek
