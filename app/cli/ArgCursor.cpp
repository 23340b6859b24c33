#include "app/cli/ArgCursor.h"

namespace vessa::cli {

bool ArgCursor::Next() {
    if (started_) ++at_;
    started_ = true;
    if (at_ >= args_.size()) return false;
    const std::string& a = args_[at_];
    size_t eq = a.find('=');
    hasInline_ = a.rfind("--", 0) == 0 && eq != std::string::npos;
    name_ = hasInline_ ? a.substr(0, eq) : a;
    inline_ = hasInline_ ? a.substr(eq + 1) : std::string();
    return true;
}

bool ArgCursor::Value(std::string* out) {
    if (hasInline_) {
        *out = inline_;
        return true;
    }
    if (at_ + 1 >= args_.size()) return false;
    *out = args_[++at_];
    return true;
}

}  // namespace vessa::cli
