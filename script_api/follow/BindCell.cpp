#include "script_api/follow/BindCell.h"

#include <algorithm>

#include "script_api/follow/CSBindManager.h"
#include "script_api/follow/CameraUpdateComponent.h"

namespace Game::Vek {

namespace {
bool IsZero(const vessa::Vector3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}
}  // namespace

void BindCell::Awake() {
    bValid = false;
    set_enabled(false);
    trs = transform();
    bindCellList.emplace_back(this);
}

void BindCell::OnDestroy() {
    bValid = false;
    bCameraMode = false;
    m_posTarget = nullptr;
    m_rotateTarget = nullptr;
    m_uiCamera = nullptr;
    m_sceneCamera = nullptr;
    m_sceneCameraTrs = nullptr;
    m_lookMe = nullptr;
    auto self = std::find_if(bindCellList.begin(), bindCellList.end(),
                             [this](const vessa::Ref<BindCell>& r) { return r.Get() == this; });
    if (self != bindCellList.end()) bindCellList.erase(self);
    CameraUpdateComponent::RemoveCameraUpdateHook(this);
}

void BindCell::UpdateCellCamera(Camera* uiCamera, Camera* sceneCamera) {
    for (int i = static_cast<int>(bindCellList.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(bindCellList.size())) continue;
        BindCell* cell = bindCellList[i].Get();
        if (!cell || cell->IsDestroyed()) {
            bindCellList.erase(bindCellList.begin() + i);
            continue;
        }
        cell->SetUICamera(uiCamera, sceneCamera);
    }
}

void BindCell::SetUICamera(Camera* uiCamera, Camera* sceneCamera) {
    m_uiCamera = uiCamera;
    m_sceneCamera = sceneCamera;
    m_sceneCameraTrs = sceneCamera ? sceneCamera->transform() : nullptr;
}

void BindCell::SetUICameraPosTarget(Camera* uiCamera, Camera* sceneCamera, Transform* posTarget,
                                    const Vector3& offset) {
    SetUICamera(uiCamera, sceneCamera);
    m_posTarget = posTarget;
    m_posOffset = offset;
}

void BindCell::SetPosTarget(Transform* posTarget, const Vector3& offset) {
    m_posTarget = posTarget;
    m_posOffset = offset;
}

void BindCell::SetRotateTarget(Transform* rotateTarget, const Vector3& offset) {
    m_rotOffset = offset;
    m_rotateTarget = rotateTarget;
}

void BindCell::SetCameraMode(bool bCamera) {
    bCameraMode = bCamera;
    if (bCamera) {
        CameraUpdateComponent::AddCameraUpdateHook(this);
    } else {
        CameraUpdateComponent::RemoveCameraUpdateHook(this);
    }
}

void BindCell::SetEnable(bool bEnable) {
    bValid = bEnable;
    set_enabled(bEnable);
}

void BindCell::Update() {
    if (bCameraMode) return;
    Transform* self = trs.Get();
    if (!self) return;
    if (Transform* target = m_posTarget.Get()) {
        Vector3 p = target->position();
        if (!IsZero(m_posOffset)) p = p + m_posOffset;
        self->set_position(p);
    }
    if (Transform* target = m_rotateTarget.Get()) {
        self->set_rotation(target->rotation());
        if (!IsZero(m_rotOffset)) self->Rotate(m_rotOffset, vessa::Space::Self);
    }
}

void BindCell::OnMainCameraLateUpdate() {
    Camera* ui = m_uiCamera.Get();
    Camera* scene = m_sceneCamera.Get();
    Transform* sceneTrs = m_sceneCameraTrs.Get();
    Transform* target = m_posTarget.Get();
    Transform* self = trs.Get();
    if (!bCameraMode || !ui || !scene || !sceneTrs || !target || !self) return;
    Vector3 targetPos = target->position();
    Vector3 d = targetPos - sceneTrs->position();
    if (Vector3::Dot(d, sceneTrs->forward()) < 0) {
        self->set_position(posHidden);
        return;
    }
    Vector3 s = scene->WorldToScreenPoint(targetPos);
    const CSBindManager& manager = CSBindManager::Instance();
    if (manager.radioX != 1 || manager.radioY != 1)
        s = Vector3(s.x * manager.radioX, s.y * manager.radioY, s.z);
    Vector3 u = ui->ScreenToWorldPoint(s);
    self->set_position(Vector3(u.x, u.y, 0) + m_posOffset);
}

}  // namespace Game::Vek
