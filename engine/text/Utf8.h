// UTF-8 text from bytes of unknown quality, in the two ways the platforms the client talks to
// decode malformed input: ReplaceInvalid puts one U+FFFD for each maximal invalid subpart (the
// Unicode recommendation: a truncated sequence is one replacement), ReplaceInvalidBytes one for each
// byte that does not start a valid sequence (as the Java and .NET decoders the device and cipher
// helpers stand in for). Valid text comes back unchanged by both.
#pragma once

#include <string>
#include <string_view>

namespace vessa::Utf8 {

std::string ReplaceInvalid(std::string_view bytes);
std::string ReplaceInvalidBytes(std::string_view bytes);

}  // namespace vessa::Utf8
