#include "script_api/follow/CSBindManager.h"

#include "launcher/log/CustomLog.h"
#include "launcher/scene/GameObjectExtend.h"
#include "script_api/follow/BindCell.h"
#include "script_api/idpool/CSGameIDPool.h"

namespace Game::Vek {

namespace {

constexpr const char* kParentError = "Bind fail , transform is parent";

// One subtree holds the other (an object counts as in its own subtree).
bool Related(vessa::GameObject* a, vessa::GameObject* b) {
    vessa::Transform* ta = a->transform();
    vessa::Transform* tb = b->transform();
    return ta->IsChildOf(tb) || tb->IsChildOf(ta);
}

std::string Text(const vessa::GameObject* go) {
    return go ? go->name() + " (VessaEngine.GameObject)" : "";
}

vessa::GameObject* Live(int id) {
    return CSGameIDPool::Instance().GetGameObjectLazy(id);
}

}  // namespace

CSBindManager::CSBindManager() : m_sceneCamera(Camera::main()) {}

CSBindManager& CSBindManager::Instance() {
    static CSBindManager* instance = new CSBindManager();  // kept for the process
    return *instance;
}

void CSBindManager::SetBindCamera(Camera* uiCamera, Camera* sceneCamera) {
    m_uiCamera = uiCamera;
    m_sceneCamera = sceneCamera;
}

void CSBindManager::Bind(vessa::GameObject* follower, vessa::GameObject* target, const Vector3& posOffset,
                         const Vector3& rotOffset, bool bindPos, bool bindRotate) {
    if (Related(follower, target)) {
        CustomLog::LogerError(kParentError);
        return;
    }
    BindCell* cell = GameObjectExtend::TryGetComponent<BindCell>(follower);
    if (!cell) return;
    if (bindPos) cell->SetPosTarget(target->transform(), posOffset);
    if (bindRotate) cell->SetRotateTarget(target->transform(), rotOffset);
    if (!bindPos && !bindRotate) return;
    cell->SetCameraMode(false);
    cell->SetEnable(true);
}

void CSBindManager::BindPosAndRotate(int srcID, int targetID, const Vector3& offset) {
    vessa::GameObject* src = Live(srcID);
    vessa::GameObject* target = Live(targetID);
    if (!src || !target) {
        CustomLog::Loger("error: BindPosAndRotate faild!! , " + std::to_string(srcID) + ", " +
                         std::to_string(targetID));
        return;
    }
    Bind(src, target, offset, Vector3(), true, true);
}

void CSBindManager::BindPostion(int srcID, int targetID, const Vector3& offset) {
    vessa::GameObject* src = Live(srcID);
    vessa::GameObject* target = Live(targetID);
    if (!src || !target) {
        CustomLog::Loger("error: BindPostion faild!! , " + std::to_string(srcID) + ", " +
                         std::to_string(targetID));
        return;
    }
    Bind(src, target, offset, Vector3(), true, false);
}

void CSBindManager::BindRotate(int srcID, int targetID, const Vector3& offset) {
    vessa::GameObject* src = Live(srcID);
    vessa::GameObject* target = Live(targetID);
    if (!target) {
        if (Camera* cam = m_sceneCamera.Get()) target = cam->gameObject();
    }
    if (!src || !target) {
        CustomLog::Loger("error: BindRotate faild!! , " + std::to_string(srcID) + ", " +
                         std::to_string(targetID));
        return;
    }
    Bind(src, target, Vector3(), offset, false, true);
}

void CSBindManager::BindChildPostionAndRotate(int srcID, const std::string& srcChild, int targetID,
                                              const std::string& tarChild) {
    CSGameIDPool& pool = CSGameIDPool::Instance();
    int src = pool.Find(srcID, srcChild);
    int target = pool.Find(targetID, tarChild);
    if (src == 0 || target == 0) {
        CustomLog::Loger("error: BindChildPostionAndRotate faild!! , " + std::to_string(srcID) + ", " +
                         std::to_string(targetID));
        return;
    }
    BindPosAndRotate(src, target, Vector3());
}

void CSBindManager::BindUIPosOnMove(int uiObjID, int spriteID, const std::string& spriteChild) {
    CSGameIDPool& pool = CSGameIDPool::Instance();
    if (!spriteChild.empty()) {
        int child = pool.FindInChildByName(spriteID, spriteChild, false);
        if (child != 0) spriteID = child;
    }
    if (uiObjID == 0 || spriteID == 0) {
        CustomLog::Loger("error: BindUIPosToSkeleton faild!! , " + std::to_string(uiObjID) + ", " +
                         std::to_string(spriteID));
        return;
    }
    vessa::GameObject* ui = Live(uiObjID);
    vessa::GameObject* target = Live(spriteID);
    if (!ui || !target) {
        if (ui) ui->SetActive(false);
        CustomLog::Loger("error: BindUIPosToSkeleton faild GameObject is Null!! , " + Text(ui) + ", " +
                         Text(target) + ", " + std::to_string(uiObjID) + ", " + std::to_string(spriteID));
        return;
    }
    if (Related(ui, target)) {
        CustomLog::LogerError(kParentError);
        return;
    }
    BindCell* cell = GameObjectExtend::TryGetComponent<BindCell>(ui);
    if (!cell) return;
    cell->SetUICameraPosTarget(m_uiCamera.Get(), m_sceneCamera.Get(), target->transform(), Vector3());
    cell->SetCameraMode(true);
    cell->SetEnable(true);
}

void CSBindManager::RemoveBind(int instanceID) {
    auto* cell =
        static_cast<BindCell*>(CSGameIDPool::Instance().GetComponent(instanceID, BindCell::StaticType()));
    if (!cell) return;
    cell->SetCameraMode(false);
    cell->SetEnable(false);
}

CSBindManager::Vector3 CSBindManager::ScaledScreenPoint(const Vector3& world,
                                                        const Camera& sceneCamera) const {
    Vector3 s = sceneCamera.WorldToScreenPoint(world);
    if (radioX != 1 || radioY != 1) s = Vector3(s.x * radioX, s.y * radioY, s.z);
    return s;
}

CSBindManager::Vector3 CSBindManager::GetUIPos(float originX, float originY, float originZ) const {
    Camera* scene = m_sceneCamera.Get();
    Camera* ui = m_uiCamera.Get();
    if (!scene || !ui) return kNoUIPos;
    return ui->ScreenToWorldPoint(ScaledScreenPoint(Vector3(originX, originY, originZ), *scene));
}

}  // namespace Game::Vek
