// TweenStyle: what a tween component does at the end of a pass. Any other value (a script may set
// one through intTweenStyle) keeps writing the end value every frame.
#pragma once

enum class TweenStyle : int { Once = 1, Loop = 2, PingPhone = 3 };
