// ScriptError: what a script-facing helper throws for a bad argument, a parse error or a range error.
// The binding turns it into a Lua error in the calling script, with what() as the message. Helpers
// documented to give a default instead (JSON member access and the like) never throw it.
#pragma once

#include <stdexcept>
#include <string>

namespace Game::Vek {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Game::Vek
