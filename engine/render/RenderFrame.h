// The render model's place in the frame (internal to engine/render): before the message step of
// every frame (after the fixed steps) the draw log is cleared; at its end the pool lists the
// temporaries still out. When the Player shuts down the model's process-wide state (draw log, error
// list, global shader state, ledger, screen content) is reset, so one Player's frames never leak
// into the next one's.
#pragma once

namespace vessa {

class RenderFrame {
public:
    // Attaches the hooks to the running Player (once per Player); false without one.
    static bool Ensure();
    static void ReportTemporaries();
    static void ForgetTemporaries();
};

}  // namespace vessa
