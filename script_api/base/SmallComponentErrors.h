// The error text of a negative index given to the data holders' lookups by index, as the scripts
// have always seen it.
#pragma once

namespace Game::Vek {

inline constexpr const char* kNegativeIndexError =
    "Index was out of range. Must be non-negative and less than the size of the collection.\n"
    "Parameter name: index";

}  // namespace Game::Vek
