// WrapMode: what a timed thing does outside its range, shared by animation clips and curves.
// For a curve: Loop repeats the keyed span, PingPong repeats it back and forth, and Default, Once
// and ClampForever all hold the end value (a curve has no "stopped" state; users that treat Once
// and ClampForever differently read the mode themselves).
#pragma once

namespace vessa {

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

}  // namespace vessa
