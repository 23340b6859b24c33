#include "bridges/WindowsDialogTools.h"

#include <stdexcept>

namespace WindowsDialogTools {

bool WindowsDialogShow::GetOpenFileName(WindowsFileOpenDialog&) {
    throw std::runtime_error(
        "missing method: the native entry point 'GetOpenFileName' of the common dialogs "
        "does not exist on this platform");
}

}  // namespace WindowsDialogTools
