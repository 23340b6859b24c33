#include "engine/assets/AudioClip.h"

#include <algorithm>

namespace vessa {

AudioClip* AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    if (lengthSamples <= 0 || channels <= 0 || frequency <= 0) return nullptr;
    auto* c = Object::New<AudioClip>();
    c->set_name(std::move(name));
    c->Reset(channels, frequency, std::vector<float>(size_t(lengthSamples) * size_t(channels), 0.0f));
    return c;
}

void AudioClip::Reset(int channels, int frequency, std::vector<float> interleaved) {
    channels_ = std::max(channels, 1);
    frequency_ = std::max(frequency, 1);
    samples_ = int(interleaved.size() / size_t(channels_));
    interleaved.resize(size_t(samples_) * size_t(channels_));
    data_ = std::move(interleaved);
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
    if (offsetSamples < 0 || offsetSamples > samples_) return false;
    size_t from = size_t(offsetSamples) * size_t(channels_);
    size_t n = std::min(out.size(), data_.size() - from);
    std::copy_n(data_.begin() + std::ptrdiff_t(from), n, out.begin());
    return true;
}

bool AudioClip::SetData(std::span<const float> in, int offsetSamples) {
    if (offsetSamples < 0 || offsetSamples > samples_) return false;
    size_t from = size_t(offsetSamples) * size_t(channels_);
    size_t n = std::min(in.size(), data_.size() - from);
    std::copy_n(in.begin(), n, data_.begin() + std::ptrdiff_t(from));
    return true;
}

}  // namespace vessa
