// A compiled ICU regular expression over UTF-16 text with a bound on the work one scan may do. The
// texts of the link and emoji controls come from players (chat), and a lazy pattern over a long text
// full of unclosed tags backtracks quadratically: a scan that runs past the bound stops and reports
// failure, and the caller treats the text as having no matches (markup shown as typed), logs one
// line (LogBound) and does not scan that text again. The bound (kWorkTicks, about ten thousand
// matcher steps a tick, counted over the whole scan) is far above what chat lines of normal length
// need. Main thread: one matcher is reused.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexMatcher;
class RegexPattern;
U_NAMESPACE_END

class BoundedRegex {
public:
    static constexpr int kWorkTicks = 100;

    struct Match {
        int start = 0, end = 0;  // whole match, UTF-16 units [start, end)
        int groupStart[4] = {-1, -1, -1, -1};
        int groupEnd[4] = {-1, -1, -1, -1};
        int GroupLength(int g) const { return groupStart[g] < 0 ? 0 : groupEnd[g] - groupStart[g]; }
    };

    // `dotAll`: '.' also matches line breaks. A pattern that does not compile throws.
    explicit BoundedRegex(std::u16string_view pattern, bool dotAll = false);
    ~BoundedRegex();
    BoundedRegex(const BoundedRegex&) = delete;
    BoundedRegex& operator=(const BoundedRegex&) = delete;

    const std::u16string& pattern() const { return pattern_; }
    // Every match in order (groups 1..3 recorded); false, with `out` empty, past the work bound.
    bool FindAll(std::u16string_view text, std::vector<Match>& out) const;
    // Whether the whole of `text` matches (false past the work bound).
    bool Matches(std::u16string_view text) const;
    // The one warning of a control whose text ran past the bound.
    static void LogBound(std::string_view control, size_t textLength);

private:
    std::u16string pattern_;
    std::unique_ptr<icu::RegexPattern> compiled_;
    mutable std::unique_ptr<icu::RegexMatcher> matcher_;
    mutable int ticks_ = 0;
};
