#include "ui/BoundedRegex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <stdexcept>

#include "engine/log/Debug.h"
#include "engine/ui/TextUtf.h"

namespace {

UBool CountTick(const void* context, int32_t) {
    int& ticks = *static_cast<int*>(const_cast<void*>(context));
    return ++ticks < BoundedRegex::kWorkTicks;
}

const icu::UnicodeString& Empty() {
    static const auto* empty = new icu::UnicodeString();
    return *empty;
}

// A read-only alias of the caller's text, no copy; the matcher lets go of it (Empty) before the
// scan returns.
icu::UnicodeString Alias(std::u16string_view text) {
    if (text.empty()) return icu::UnicodeString();
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.data()),
                              static_cast<int32_t>(text.size()));
}

}  // namespace

BoundedRegex::BoundedRegex(std::u16string_view pattern, bool dotAll) : pattern_(pattern) {
    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    compiled_.reset(
        icu::RegexPattern::compile(icu::UnicodeString(reinterpret_cast<const UChar*>(pattern_.data()),
                                                      static_cast<int32_t>(pattern_.size())),
                                   dotAll ? UREGEX_DOTALL : 0, where, status));
    if (U_FAILURE(status) || !compiled_)
        throw std::invalid_argument("regular expression \"" + vessa::utf::FromUtf16(pattern_) + "\": " +
                                    u_errorName(status) + " at offset " + std::to_string(where.offset));
    matcher_.reset(compiled_->matcher(status));
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("regular expression: ") + u_errorName(status));
    matcher_->setMatchCallback(&CountTick, &ticks_, status);
}

BoundedRegex::~BoundedRegex() = default;

bool BoundedRegex::FindAll(std::u16string_view text, std::vector<Match>& out) const {
    out.clear();
    icu::UnicodeString input = Alias(text);
    matcher_->reset(input);
    ticks_ = 0;
    UErrorCode status = U_ZERO_ERROR;
    int groups = std::min(3, matcher_->groupCount());
    while (matcher_->find(status) && U_SUCCESS(status)) {
        Match m;
        m.start = matcher_->start(status);
        m.end = matcher_->end(status);
        for (int g = 1; g <= groups; ++g) {
            m.groupStart[g] = matcher_->start(g, status);
            m.groupEnd[g] = matcher_->end(g, status);
        }
        out.push_back(m);
    }
    matcher_->reset(Empty());  // drop the alias of the caller's text
    if (U_FAILURE(status)) {
        out.clear();
        return false;
    }
    return true;
}

bool BoundedRegex::Matches(std::u16string_view text) const {
    icu::UnicodeString input = Alias(text);
    matcher_->reset(input);
    ticks_ = 0;
    UErrorCode status = U_ZERO_ERROR;
    bool whole = matcher_->matches(status);
    matcher_->reset(Empty());
    return U_SUCCESS(status) && whole;
}

void BoundedRegex::LogBound(std::string_view control, size_t textLength) {
    vessa::Debug::LogWarning(std::string(control) + ": the markup of a text of " +
                             std::to_string(textLength) +
                             " units takes too long to scan; it is shown as typed");
}
