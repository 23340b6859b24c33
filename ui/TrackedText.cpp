#include "ui/TrackedText.h"

TrackedText::TrackedText(std::u16string text) : text_(std::move(text)) {
    origin_.resize(text_.size());
    for (size_t i = 0; i < origin_.size(); ++i) origin_[i] = static_cast<int>(i);
}

void TrackedText::Append(const TrackedText& from, int start, int end) {
    if (start < 0) start = 0;
    if (end > from.size()) end = from.size();
    if (end <= start) return;
    text_.append(from.text_, start, end - start);
    origin_.insert(origin_.end(), from.origin_.begin() + start, from.origin_.begin() + end);
}

TrackedText TrackedText::WithoutMatches(const BoundedRegex& re, bool* ok) const {
    std::vector<BoundedRegex::Match> matches;
    if (!re.FindAll(text_, matches)) {
        if (ok) *ok = false;
        return *this;
    }
    if (matches.empty()) return *this;
    TrackedText out;
    int at = 0;
    for (const auto& m : matches) {
        out.Append(*this, at, m.start);
        at = m.end;
    }
    out.Append(*this, at, size());
    return out;
}

TrackedText TrackedText::WithoutLiteral(std::u16string_view literal) const {
    if (literal.empty()) return *this;
    TrackedText out;
    size_t at = 0;
    for (size_t hit = text_.find(literal); hit != std::u16string::npos; hit = text_.find(literal, at)) {
        out.Append(*this, static_cast<int>(at), static_cast<int>(hit));
        at = hit + literal.size();
    }
    out.Append(*this, static_cast<int>(at), size());
    return out;
}

TrackedText TrackedText::WithoutUnits(std::u16string_view units) const {
    TrackedText out;
    out.text_.reserve(text_.size());
    out.origin_.reserve(text_.size());
    for (size_t i = 0; i < text_.size(); ++i) {
        if (units.find(text_[i]) != std::u16string_view::npos) continue;
        out.text_.push_back(text_[i]);
        out.origin_.push_back(origin_[i]);
    }
    return out;
}

std::vector<int> TrackedText::IndexOfOrigin(int originCount) const {
    std::vector<int> index(originCount > 0 ? originCount : 0, -1);
    for (size_t i = 0; i < origin_.size(); ++i)
        if (origin_[i] >= 0 && origin_[i] < originCount) index[origin_[i]] = static_cast<int>(i);
    return index;
}
