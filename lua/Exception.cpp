#include "lua/Exception.h"

namespace lua {

namespace {
std::string Join(const std::string& message, const std::string& traceback) {
    return traceback.empty() ? message : message + "\n" + traceback;
}
}  // namespace

Exception::Exception(std::string message, std::string traceback)
    : std::runtime_error(Join(message, traceback)),
      message_(std::move(message)),
      traceback_(std::move(traceback)) {}

}  // namespace lua
