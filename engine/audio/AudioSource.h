// An audio source as data: a clip, volume, pitch and loop flag on a game object. Headless: nothing
// is heard. Play and Stop keep `isPlaying` and append to a play record that tests and tools read; a
// played clip counts as playing until Stop, or, when it does not loop, until its length has passed
// on the game clock.
#pragma once

#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace vessa {

class AudioSource : public Behaviour {
    VESSA_OBJECT(AudioSource, Behaviour)
public:
    enum class Action { Play, PlayOneShot, Stop };
    struct Entry {
        Action action = Action::Play;
        const AudioClip* clip = nullptr;
        float time = 0;  // game clock when it happened
    };

    AudioSource() = default;
    AudioSource(const AudioSource& o);

    AudioClip* clip() const { return clip_.Get(); }
    void set_clip(AudioClip* c) { clip_ = c; }
    float volume() const { return volume_; }
    // Clamped to 0..1 as the engine does.
    void set_volume(float v);
    float pitch() const { return pitch_; }
    void set_pitch(float p) { pitch_ = p; }
    bool loop() const { return loop_; }
    void set_loop(bool on) { loop_ = on; }
    bool playOnAwake() const { return playOnAwake_; }
    void set_playOnAwake(bool on) { playOnAwake_ = on; }

    // Plays the clip from its start; without a clip the call is recorded and nothing plays.
    void Play();
    void PlayOneShot(AudioClip* clip);
    void Stop();
    bool isPlaying() const;

    const std::vector<Entry>& record() const { return record_; }
    void ClearRecord() { record_.clear(); }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Ref<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool playing_ = false;
    float startTime_ = 0;
    std::vector<Entry> record_;
};

}  // namespace vessa
