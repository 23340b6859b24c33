// An audio clip as data: sample frames at a frequency, interleaved channels, as floats in [-1, 1].
// Headless: nothing plays; players and scripts read the length and the samples. Packed clips come
// from WAV files (WavReader).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace vessa {

class AudioClip : public Object {
    VESSA_OBJECT(AudioClip, Object)
public:
    AudioClip() = default;
    AudioClip(const AudioClip&) = default;

    // Silence of `lengthSamples` frames; none for non-positive sizes.
    static AudioClip* Create(std::string name, int lengthSamples, int channels, int frequency);

    int samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    float length() const { return frequency_ > 0 ? float(samples_) / float(frequency_) : 0.0f; }
    const std::vector<float>& data() const { return data_; }

    // Copies samples starting at frame `offsetSamples` into `out` (as many as fit); false when the
    // offset is outside the clip.
    bool GetData(std::span<float> out, int offsetSamples) const;
    bool SetData(std::span<const float> in, int offsetSamples);
    // Replaces the whole clip (used by the loaders).
    void Reset(int channels, int frequency, std::vector<float> interleaved);

private:
    int samples_ = 0;
    int channels_ = 0;
    int frequency_ = 0;
    std::vector<float> data_;
};

}  // namespace vessa
