#include "engine/audio/AudioMixer.h"

namespace vessa {

void AudioMixer::ExposeParameter(std::string name, float value) {
    for (auto& p : params_) {
        if (p.first == name) {
            p.second = value;
            return;
        }
    }
    params_.emplace_back(std::move(name), value);
}

bool AudioMixer::HasParameter(std::string_view name) const {
    for (auto& p : params_)
        if (p.first == name) return true;
    return false;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    for (auto& p : params_) {
        if (p.first == name) {
            p.second = value;
            changes_.push_back({p.first, value});
            return true;
        }
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    for (auto& p : params_) {
        if (p.first == name) {
            value = p.second;
            return true;
        }
    }
    return false;
}

}  // namespace vessa
