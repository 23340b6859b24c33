#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/assets/AudioClip.h"
#include "engine/time/Time.h"

namespace vessa {

AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o),
      clip_(o.clip_),
      volume_(o.volume_),
      pitch_(o.pitch_),
      loop_(o.loop_),
      playOnAwake_(o.playOnAwake_) {}

void AudioSource::set_volume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::Awake() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    playing_ = false;
}

void AudioSource::Play() {
    record_.push_back({Action::Play, clip_.Get(), Time::time()});
    playing_ = clip_.Get() != nullptr;
    startTime_ = Time::time();
}

void AudioSource::PlayOneShot(AudioClip* clip) {
    record_.push_back({Action::PlayOneShot, clip, Time::time()});
}

void AudioSource::Stop() {
    record_.push_back({Action::Stop, clip_.Get(), Time::time()});
    playing_ = false;
}

bool AudioSource::isPlaying() const {
    const AudioClip* c = clip_.Get();
    if (!playing_ || !c) return false;
    if (loop_) return true;
    float speed = pitch_ > 0 ? pitch_ : 1.0f;
    return Time::time() - startTime_ < c->length() / speed;
}

}  // namespace vessa
