#include "script_api/follow/CameraUpdateComponent.h"

#include "engine/core/Transform.h"

namespace Game::Vek {

void CameraUpdateComponent::AddCameraUpdateHook(ICameraUpdateCallBack* callBack) {
    if (!callBack || HasHook(callBack)) return;
    Hook hook;
    hook.callBack = callBack;
    if (auto* obj = dynamic_cast<vessa::Object*>(callBack)) {
        hook.life = obj;
        hook.engineObject = true;
    }
    onUpdateCalls.push_back(std::move(hook));
}

void CameraUpdateComponent::RemoveCameraUpdateHook(ICameraUpdateCallBack* callBack) {
    for (auto it = onUpdateCalls.begin(); it != onUpdateCalls.end(); ++it) {
        if (it->callBack == callBack) {
            onUpdateCalls.erase(it);
            return;
        }
    }
}

void CameraUpdateComponent::ClearAllHook() {
    onUpdateCalls.clear();
}
size_t CameraUpdateComponent::HookCount() {
    return onUpdateCalls.size();
}

bool CameraUpdateComponent::HasHook(const ICameraUpdateCallBack* callBack) {
    for (auto& h : onUpdateCalls)
        if (h.callBack == callBack) return true;
    return false;
}

void CameraUpdateComponent::Awake() {
    m_trs = transform();
    bIsMainUpdate = false;
}

void CameraUpdateComponent::SetForInstance() {
    if (CameraUpdateComponent* main = m_instance.Get()) {
        bStaticCamera = main->bStaticCamera;
        main->bIsMainUpdate = false;
        main->bStaticCamera = false;
    }
    m_instance = this;
    bIsMainUpdate = true;
}

void CameraUpdateComponent::SetForward(float x, float y, float z) {
    if (x == 0 && y == 0 && z == 0) return;
    m_forward = vessa::Vector3(x, y, z);
    m_forwardRot = vessa::Quaternion::LookRotation(m_forward, vessa::Vector3::up());
}

void CameraUpdateComponent::LateUpdate() {
    if (!bIsMainUpdate) return;
    vessa::Transform* trs = m_trs.Get();
    if (!bStaticCamera && trs) {
        trs->SetPositionAndRotation(m_position, m_forwardRot);
        if (m_fltHorMove != 0 || m_fltVerMove != 0) {
            vessa::Vector3 shift =
                trs->right().normalized() * m_fltHorMove + trs->up().normalized() * m_fltVerMove;
            trs->set_position(trs->position() + shift);
        }
    }
    RunHooks();
}

void CameraUpdateComponent::RunHooks() {
    // Newest first. A hook may add or remove hooks while it runs: indexes are checked each time.
    for (int i = static_cast<int>(onUpdateCalls.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(onUpdateCalls.size())) continue;
        ICameraUpdateCallBack* hook = onUpdateCalls[i].Get();
        if (!hook || !hook->IsValidUpdate()) {
            onUpdateCalls.erase(onUpdateCalls.begin() + i);
            continue;
        }
        hook->OnMainCameraLateUpdate();
    }
}

void CameraUpdateComponent::OnDestroy() {
    bIsMainUpdate = false;
    if (m_instance.Get() == this) m_instance = nullptr;
}

}  // namespace Game::Vek
