// AudioMixerAgent: volume control over an audio mixer for the scripts. Volumes are normalised (1
// full, 0 silent) and map linearly onto the mixer's decibel parameters, 1 to 0 dB and 0 to -80 dB,
// without clamping (1.5 gives +40 dB). The four group volumes are the exposed parameters
// "MasterVolume", "MusicVolume", "SFXVolume" and "VoiceVolume"; any other exposed parameter can be
// set and read by name. Without a mixer the stored volumes still change and reads give 0. Main
// thread.
#pragma once

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"

class AudioMixerAgent : public vessa::Behaviour {
    VESSA_OBJECT(AudioMixerAgent, vessa::Behaviour)
public:
    AudioMixerAgent() = default;
    AudioMixerAgent(const AudioMixerAgent&) = default;

    vessa::Ref<vessa::AudioMixer> audioMixer;
    float _masterVolume = 1;
    float _musicVolume = 1;
    float _sfxVolume = 1;
    float _voiceVolume = 1;

    vessa::AudioMixer* GetAudioMixer() const { return audioMixer.Get(); }
    void ChangeMasterVolume(float v);
    void ChangeMusicVolume(float v);
    void ChangeSFXVolume(float v);
    void ChangeVoiceVolume(float v);
    void SetGroupVolume(const std::string& parameterName, float v);
    // The parameter converted back to a normalised volume; 0 when there is no such parameter.
    float GetGroupVolume(const std::string& parameterName) const;

    static float ToDecibels(float v) { return (v - 1) * 80; }
    static float FromDecibels(float db) { return db / 80 + 1; }
};
