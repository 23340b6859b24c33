#include "ui/SimpleAnimationState.h"

#include "engine/log/Debug.h"

void SimpleAnimation::StateImpl::Started() const {
    if (SimpleAnimation* c = m_Component.Get()) c->EnsureGraphRunning();
}

void SimpleAnimation::StateImpl::set_enabled(bool on) {
    m_StateHandle.set_enabled(on);
    if (on) Started();
}

void SimpleAnimation::StateImpl::set_time(float t) {
    m_StateHandle.set_time(t);
    Started();
}

void SimpleAnimation::StateImpl::set_normalizedTime(float n) {
    m_StateHandle.set_normalizedTime(n);
    Started();
}

void SimpleAnimation::StateImpl::set_speed(float s) {
    m_StateHandle.set_speed(s);
    Started();
}

void SimpleAnimation::StateImpl::set_weight(float w) {
    m_StateHandle.set_weight(w);
    Started();
}

void SimpleAnimation::StateImpl::set_wrapMode(int) {
    vessa::Debug::LogError("Not Implemented");
}
