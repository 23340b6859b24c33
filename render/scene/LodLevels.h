// The level-of-detail arithmetic shared by the scene LOD driver, the instanced volumes and the model
// LOD manager. Levels count from 0 (full detail); a volume's level is the first index whose threshold
// its relative screen height reaches, else its maximum level. Plain IEEE arithmetic, on purpose: a
// volume at distance 0 has an infinite height and gets level 0; a NaN height reaches no threshold and
// gets the maximum level. These targets are built without fast-math so that stays true.
#pragma once

#include <span>

class LodLevels {
public:
    // Scenery clamps its size to [10, 30], grass and splash volumes to [10, 50].
    static constexpr float kSceneryMaxSize = 30.0f;
    static constexpr float kInstancedMaxSize = 50.0f;

    // First index i with relativeHeight >= thresholds[i]; maxLod when there is none.
    static int Level(std::span<const float> thresholds, int maxLod, float relativeHeight);
    // clamp(size, 10, maxSize) * 0.5 / ((distance / lodBias) * halfAngle).
    static float SceneRelativeHeight(float size, float maxSize, float distance, float lodBias,
                                     float halfAngle);
    // minDistance * lodBias * size / distance, written as the model manager has it:
    // minDistance / (distance / (lodBias * size)).
    static float ModelRelativeHeight(float minDistance, float size, float distance, float lodBias);
    // tan of half a vertical field of view given in degrees.
    static float HalfAngle(float fieldOfViewDegrees);
    // v rounded to one decimal place, halves to even, in double as the fade has always done it:
    // 0.25 gives 0.2, 0.75 gives 0.8.
    static float RoundTenth(float v);
};
