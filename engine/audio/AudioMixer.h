// An audio mixer asset as data: the parameters its set-up exposes by name (volumes in decibels, and
// any other float), which code reads and sets at run time. Headless, nothing is mixed: setting a
// parameter stores its value and appends the change to a record that tests read. A name the mixer
// does not expose is refused (false), as a real mixer refuses it, and changes nothing.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace vessa {

class AudioMixer : public Object {
    VESSA_OBJECT(AudioMixer, Object)
public:
    struct Change {
        std::string name;
        float value = 0;
        bool operator==(const Change&) const = default;
    };

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = default;

    // Set-up, as the asset carries it: exposes (or resets) a parameter with its start value.
    void ExposeParameter(std::string name, float value = 0);
    bool HasParameter(std::string_view name) const;

    // False (and nothing stored) for a name that is not exposed.
    bool SetFloat(std::string_view name, float value);
    // False, leaving `value` as it was, for a name that is not exposed.
    bool GetFloat(std::string_view name, float& value) const;

    // Every accepted SetFloat since creation (or ClearChanges), in call order.
    const std::vector<Change>& changes() const { return changes_; }
    void ClearChanges() { changes_.clear(); }

private:
    std::vector<std::pair<std::string, float>> params_;  // few entries: a list keeps set-up order
    std::vector<Change> changes_;
};

}  // namespace vessa
