#include "bridges/iOSTools.h"

namespace Game::Vek {

void iOSTools::_MyIOSWrap_OnCusomInvokeMethodBack(const std::string& content) {
    DeliverResult(content);
}

}  // namespace Game::Vek
