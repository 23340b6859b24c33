// WebText: the URL form encoding and HTML entity encoding of the script helpers.
//  - UrlEncode: the text's UTF-8 bytes; ASCII letters, digits and ! ( ) * - . _ stay, a space becomes
//    "+", every other byte "%XX" with upper-case hexadecimal digits.
//  - UrlDecode: "+" becomes a space and "%XX" a byte; an incomplete or non-hexadecimal escape stays
//    as written; the bytes are read as UTF-8 (invalid sequences as U+FFFD).
//  - HtmlEncode: & < > " ' become &amp; &lt; &gt; &quot; &#39;; U+00A0 to U+00FF and every character
//    beyond U+FFFF become a decimal entity "&#N;"; everything else stays.
//  - HtmlDecode: decimal "&#N;" and hexadecimal "&#xH;" entities of valid characters and the named
//    entities of HTML 4 become their characters; anything else stays as written.
// Thread-safe; no state.
#pragma once

#include <string>
#include <string_view>

namespace Game::Vek {

class WebText {
public:
    static std::string UrlEncode(std::string_view text);
    static std::string UrlDecode(std::string_view text);
    static std::string HtmlEncode(std::string_view text);
    static std::string HtmlDecode(std::string_view text);
};

}  // namespace Game::Vek
