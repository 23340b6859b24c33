// SimpleAnimation::State, the scripts' view of one state, and StateImpl, the form handed out: it
// forwards every property to a StateHandle of the keeper (so a view of a removed state fails with
// "This StateHandle is not valid"). Setting enabled to true, or time, normalizedTime, speed or
// weight, also starts the component's graph when it is not running; setting wrapMode logs
// "Not Implemented" and changes nothing. The base class holds plain values.
#pragma once

#include <memory>
#include <string>

#include "ui/SimpleAnimation.h"

class SimpleAnimation::State {
public:
    virtual ~State() = default;
    virtual bool enabled() const { return m_Enabled; }
    virtual void set_enabled(bool on) { m_Enabled = on; }
    virtual bool isValid() const { return m_IsValid; }
    virtual float time() const { return m_Time; }
    virtual void set_time(float t) { m_Time = t; }
    virtual float normalizedTime() const { return m_NormalizedTime; }
    virtual void set_normalizedTime(float n) { m_NormalizedTime = n; }
    virtual float speed() const { return m_Speed; }
    virtual void set_speed(float s) { m_Speed = s; }
    virtual std::string name() const { return m_Name; }
    virtual void set_name(std::string n) { m_Name = std::move(n); }
    virtual float weight() const { return m_Weight; }
    virtual void set_weight(float w) { m_Weight = w; }
    virtual float length() const { return m_Length; }
    virtual vessa::AnimationClip* clip() const { return m_Clip.Get(); }
    virtual int wrapMode() const { return static_cast<int>(m_WrapMode); }
    virtual void set_wrapMode(int mode) { m_WrapMode = static_cast<vessa::WrapMode>(mode); }

protected:
    bool m_Enabled = false;
    bool m_IsValid = false;
    float m_Time = 0;
    float m_NormalizedTime = 0;
    float m_Speed = 1;
    std::string m_Name;
    float m_Weight = 0;
    float m_Length = 0;
    vessa::Ref<vessa::AnimationClip> m_Clip;
    vessa::WrapMode m_WrapMode = vessa::WrapMode::Default;
};

class SimpleAnimation::StateImpl : public SimpleAnimation::State {
public:
    StateImpl(SimpleAnimationPlayable::StateHandle handle, SimpleAnimation* component)
        : m_StateHandle(std::move(handle)), m_Component(component) {}

    bool enabled() const override { return m_StateHandle.enabled(); }
    void set_enabled(bool on) override;
    bool isValid() const override { return m_StateHandle.IsValid(); }
    float time() const override { return m_StateHandle.time(); }
    void set_time(float t) override;
    float normalizedTime() const override { return m_StateHandle.normalizedTime(); }
    void set_normalizedTime(float n) override;
    float speed() const override { return m_StateHandle.speed(); }
    void set_speed(float s) override;
    std::string name() const override { return m_StateHandle.name(); }
    void set_name(std::string n) override { m_StateHandle.set_name(std::move(n)); }
    float weight() const override { return m_StateHandle.weight(); }
    void set_weight(float w) override;
    float length() const override { return m_StateHandle.length(); }
    vessa::AnimationClip* clip() const override { return m_StateHandle.clip(); }
    int wrapMode() const override { return m_StateHandle.wrapMode(); }
    void set_wrapMode(int mode) override;

    const SimpleAnimationPlayable::StateHandle& handle() const { return m_StateHandle; }

private:
    void Started() const;
    SimpleAnimationPlayable::StateHandle m_StateHandle;
    vessa::Ref<SimpleAnimation> m_Component;
};
