#include "effects/NcShaderUVReset.h"

#include "engine//time/Time.h"
#include "engine/core/GameObject.h"

using namespace vessa;

namespace Game::Plugin {

namespace {
int UvTime() {
    static const int id = Shader::PropertyToID("_UVTime");
    return id;
}
}  // namespace

void NcShaderUVReset::Awake() {
    render = GetComponent<Renderer>();
    if (Renderer* r = render.Get()) {
        material = r->sharedMaterial();
        if (r->HasPropertyBlock()) r->GetPropertyBlock(props);
    }
}

void NcShaderUVReset::OnEnable() {
    m_curTime = m_uvTime = 0;
    Renderer* r = render.Get();
    if (material && r) {
        r->GetPropertyBlock(props);
        props.SetFloat(UvTime(), 0);
        r->SetPropertyBlock(&props);
    }
}

void NcShaderUVReset::Update() {
    Renderer* r = render.Get();
    if (!material || !r) return;
    if (duration > 0 && m_uvTime >= duration) return;
    const float dt = Time::deltaTime();
    m_curTime += dt;
    if (m_curTime < delay) return;
    m_uvTime += dt;
    r->GetPropertyBlock(props);
    props.SetFloat(UvTime(), m_uvTime);
    r->SetPropertyBlock(&props);
}

}  // namespace Game::Plugin
