// Walks a command line's arguments for the project's programs: each step gives the argument as
// typed and its option name ("--name=value" splits at the first '='; only long options take inline
// values), and Value takes the option's value, inline or from the next argument.
#pragma once

#include <string>
#include <vector>

namespace vessa::cli {

class ArgCursor {
public:
    explicit ArgCursor(const std::vector<std::string>& args) : args_(args) {}

    // Moves to the next argument; false after the last.
    bool Next();
    const std::string& arg() const { return args_[at_]; }
    const std::string& name() const { return name_; }
    bool hasInlineValue() const { return hasInline_; }
    // The inline value, or the next argument (consumed); false when there is none.
    bool Value(std::string* out);

private:
    const std::vector<std::string>& args_;
    size_t at_ = 0;
    bool started_ = false;
    std::string name_;
    std::string inline_;
    bool hasInline_ = false;
};

}  // namespace vessa::cli
