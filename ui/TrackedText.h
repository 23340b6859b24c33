// A UTF-16 text that remembers, for every code unit, where it came from in the text it was made
// from. The text controls transform their input several times (link markup removed, style tags
// removed, blanks removed) and count link and emoji positions in different transforms; the text
// generator reports for each quad the character it draws in the text it laid out. Carrying the
// origins through every transform lets a quad's character be found in each of those index spaces
// instead of assuming one quad per character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/BoundedRegex.h"

class TrackedText {
public:
    TrackedText() = default;
    // Origins 0..n-1.
    explicit TrackedText(std::u16string text);

    const std::u16string& text() const { return text_; }
    const std::vector<int>& origin() const { return origin_; }
    int size() const { return static_cast<int>(text_.size()); }

    void Append(const TrackedText& from, int start, int end);  // units [start, end) of `from`
    // Without every match of `re`; unchanged, with *ok cleared, when the scan hits its work bound.
    TrackedText WithoutMatches(const BoundedRegex& re, bool* ok = nullptr) const;
    TrackedText WithoutLiteral(std::u16string_view literal) const;
    TrackedText WithoutUnits(std::u16string_view units) const;

    // For each origin index in [0, originCount): its index in this text, or -1 when it was removed.
    std::vector<int> IndexOfOrigin(int originCount) const;

private:
    std::u16string text_;
    std::vector<int> origin_;
};
