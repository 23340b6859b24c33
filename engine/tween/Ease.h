// Ease: the shapes a tween's progress can take, and their evaluation. Every ease maps 0 to 0 and 1 to
// 1. The library's default ease (Tweens::kDefaultEase) is OutQuad: fast start, soft landing, the
// feel the UI's press and scroll feedback wants.
#pragma once

namespace vessa {

enum class Ease {
    Linear = 1,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
};

// The eased value of progress t (clamped to 0..1 first).
float EaseEvaluate(Ease ease, float t);

}  // namespace vessa
