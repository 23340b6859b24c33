// Hands the networking to the script host at start-up: the registrations of the packet buffer,
// the transport, the decoders and the connection manager fill the host's "net.bytes",
// "net.transport", "net.decoders" and "net.gamenet" registration slots, the stack decoder becomes the
// hand-kept Game.Vek.LuaProtoDataOptimal.ParserProto entry, and GameNetWork's Update runs every fixed step.
// Call once, before the main component is added; main thread.
#pragma once

namespace Game::Vek {

struct NetHostHooks {
    static void Install();
    // Takes the three back (tests, shutdown).
    static void Remove();
};

}  // namespace Game::Vek
