// Where text or children sit within a rectangle: three rows (upper, middle, lower) of three columns
// (left, centre, right). The value divided by three is the row, the remainder the column.
#pragma once

namespace vessa {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

}  // namespace vessa
