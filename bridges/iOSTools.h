// Game.Vek.iOSTools: the facade variant of iOS builds. In this client every operation keeps the
// facade's default (nothing, false, 0, the empty text; plain file reads for the packaged files); it
// adds the receiver to which the iOS native side posts its results, which forwards them to the
// script callback like OnInvokeMethodCallback. Main thread only.
#pragma once

#include <string>

#include "bridges/PhoneTools.h"

namespace Game::Vek {

class iOSTools : public PhoneTools {
    VESSA_OBJECT(iOSTools, PhoneTools)
public:
    iOSTools() = default;
    iOSTools(const iOSTools&) = default;

    void _MyIOSWrap_OnCusomInvokeMethodBack(const std::string& content);
};

}  // namespace Game::Vek
