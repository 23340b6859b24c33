#include "script_api/components/AudioMixerAgent.h"

void AudioMixerAgent::ChangeMasterVolume(float v) {
    _masterVolume = v;
    SetGroupVolume("MasterVolume", v);
}

void AudioMixerAgent::ChangeMusicVolume(float v) {
    _musicVolume = v;
    SetGroupVolume("MusicVolume", v);
}

void AudioMixerAgent::ChangeSFXVolume(float v) {
    _sfxVolume = v;
    SetGroupVolume("SFXVolume", v);
}

void AudioMixerAgent::ChangeVoiceVolume(float v) {
    _voiceVolume = v;
    SetGroupVolume("VoiceVolume", v);
}

void AudioMixerAgent::SetGroupVolume(const std::string& parameterName, float v) {
    if (vessa::AudioMixer* mixer = audioMixer.Get()) mixer->SetFloat(parameterName, ToDecibels(v));
}

float AudioMixerAgent::GetGroupVolume(const std::string& parameterName) const {
    vessa::AudioMixer* mixer = audioMixer.Get();
    float db = 0;
    if (!mixer || !mixer->GetFloat(parameterName, db)) return 0;
    return FromDecibels(db);
}
