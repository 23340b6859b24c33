// DevTools: wires the developer overlays into the client. Install, called once at start-up before
// the main component is added, registers the overlay component types and the built-in template
// "BaseRes/Reporter" (an object "Reporter" with the log viewer and its control window), points the
// main component's and the script facade's overlay entries at the frame-rate overlay, and fills the
// "devtools" slot of the script registration list. Uninstall clears the entries and the slot again
// and puts the overlay's class-wide settings back (the built-in template stays registered). Main
// thread.
#pragma once

#include "engine/assets/TemplateNode.h"

class DevTools {
public:
    static void Install();
    static void Uninstall();

    static constexpr const char* kReporterPath = "BaseRes/Reporter";
    static vessa::TemplateNode ReporterTemplate();
};
