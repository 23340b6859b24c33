// A particle system as data (a stand-in: nothing is simulated, particleCount stays 0): the main
// module's values the framework reads and writes, and play state. Its ParticleSystemRenderer is
// the part cameras cull (a unit box at the object) and record.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace vessa {

class ParticleSystem : public Component {
    VESSA_OBJECT(ParticleSystem, Component)
public:
    ParticleSystem() = default;

    // ---- main module ----
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0, startLifetime = 5, startSpeed = 5, startSize = 1, startRotation = 0;
    Color startColor{1, 1, 1, 1};
    float gravityModifier = 0;
    float simulationSpeed = 1;
    int maxParticles = 1000;

    // ---- state ----
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isEmitting() const { return playing_; }
    int particleCount() const { return 0; }
    float time() const { return time_; }
    void Play() {
        playing_ = true;
        paused_ = false;
    }
    void Pause() {
        if (playing_) paused_ = true;
        playing_ = false;
    }
    void Stop() {
        playing_ = paused_ = false;
        time_ = 0;
    }
    void Clear() { ++clears_; }
    void Simulate(float t) { time_ += t > 0 ? t : 0; }
    int clearCount() const { return clears_; }

protected:
    void Start() override {
        if (playOnAwake) Play();
    }

private:
    bool playing_ = false, paused_ = false;
    float time_ = 0;
    int clears_ = 0;
};

}  // namespace vessa
