// HtmlEntityTable: the 252 named character entities of HTML 4 ("amp", "eacute", "hearts", ...) and
// their code points, for decoding. Names are case-sensitive ("Eacute" and "eacute" differ).
#pragma once

#include <string_view>

namespace Game::Vek {

class HtmlEntityTable {
public:
    // The code point of the entity name (without "&" and ";"), or 0 when HTML 4 has no such entity.
    static char32_t Find(std::string_view name);
};

}  // namespace Game::Vek
