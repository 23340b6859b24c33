// The tag-free text that the text mesh effects walk: the text's string, without the style tags of
// REGEX_TAGS when the text supports rich text, and a layout of it of the effect's own (so the mesh
// generator's cache is left alone) with the per-quad source index. The k-th drawn character of that
// layout is taken to be the k-th quad of the mesh; a text whose <size> tags make the real mesh wrap
// differently from the tag-free layout is therefore spaced or revealed by the tag-free lines.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/TextGenerator.h"
#include "ui/BoundedRegex.h"

namespace vessa {
class Text;
}

class TextEffectText {
public:
    static const BoundedRegex& REGEX_TAGS();

    // Lays out the tag-free text of `text` for its rectangle.
    void Layout(const vessa::Text& text);
    const std::u16string& chars() const { return chars_; }
    // Per character: its quad (in drawing order), or -1 when it draws none.
    const std::vector<int>& quadOf() const { return quadOf_; }
    vessa::TextGenerator& generator() { return generator_; }

private:
    std::u16string chars_;
    std::vector<int> quadOf_;
    vessa::TextGenerator generator_;
    std::string unscannable_;
};
