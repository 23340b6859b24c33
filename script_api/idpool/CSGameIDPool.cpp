// The registry proper, object state, creation and destruction. Pose and hierarchy operations are in
// CSGameIDPoolPose.cpp, component searches and name lookups in CSGameIDPoolQueries.cpp.
#include "script_api/idpool/CSGameIDPool.h"

#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "launcher/scene/GameObjectExtend.h"
#include "lua/State.h"
#include "script_api/base/ScriptVmControl.h"
#include "script_api/events/EventTriggerListener.h"
#include "script_api/idpool/CsToolsScene.h"
#include "script_api/idpool/LayerNames.h"
#include "script_api/idpool/PoolCell.h"

namespace Game::Vek {

namespace {

bool ValidLayer(int layer) {
    return layer >= 0 && layer < LayerNames::kLayerCount;
}

void ApplyLayer(vessa::GameObject* go, int layer, bool allChild) {
    if (!ValidLayer(layer)) return;
    go->set_layer(layer);
    if (allChild) GameObjectExtend::SetChildLayer(go, layer);
}

}  // namespace

CSGameIDPool& CSGameIDPool::Instance() {
    // Deliberately never destroyed: PoolCells and framework code may reach it during process exit.
    static CSGameIDPool* mInstance = new CSGameIDPool();
    return *mInstance;
}

// ---- registration and maintenance ---------------------------------------------------------------

int CSGameIDPool::AddGameObject(GameObject* go) {
    return AddObject(go);
}

int CSGameIDPool::AddObject(Object* obj) {
    if (!obj || obj->IsDestroyed()) return 0;
    int id = obj->GetInstanceID();
    m_ObjectPool.insert_or_assign(id, vessa::Ref<Object>(obj));
    return id;
}

int CSGameIDPool::GetSafeInstanceID(const Object* obj) const {
    return obj && !obj->IsDestroyed() ? obj->GetInstanceID() : 0;
}

void CSGameIDPool::RemoveGameObject(const GameObject* go) {
    RemoveObject(go);
}

void CSGameIDPool::RemoveObject(const Object* obj) {
    if (obj) m_ObjectPool.erase(obj->GetInstanceID());
}

void CSGameIDPool::ClearDirtyObject() {
    std::unordered_map<int, vessa::Ref<Object>> live;
    for (auto& [id, ref] : m_ObjectPool) {
        Object* obj = ref.Get();
        if (obj && !obj->IsDestroyed()) live.emplace(id, std::move(ref));
    }
    m_ObjectPool.clear();
    m_ObjectPool.swap(live);
}

bool CSGameIDPool::BNoSave(const GameObject* go) const {
    if (!go) return false;
    return !Contains(go->GetInstanceID());
}

std::string CSGameIDPool::getLuaDebugTraceInfo() {
    if (!m_getDebugFunc.IsEmpty() && !m_getDebugFunc.IsAlive()) m_getDebugFunc = {};
    if (m_getDebugFunc.IsEmpty()) {
        if (lua::State* state = ScriptVmControl::CurrentState())
            m_getDebugFunc = state->GetFunction("getLuaDebugTraceInfo");
    }
    if (!m_getDebugFunc.IsAlive()) return "No Lua Debug Trace Info";
    return m_getDebugFunc.Invoke<std::string>();
}

// ---- state of a scene object --------------------------------------------------------------------

void CSGameIDPool::SetActive(int id, bool active) {
    if (GameObject* go = GetGameObjectLazy(id)) go->SetActive(active);
}

void CSGameIDPool::SetCheckActive(int id, bool active) {
    GameObject* go = GetGameObjectLazy(id);
    if (go && go->activeSelf() != active) go->SetActive(active);
}

bool CSGameIDPool::GetIsActive(int id) {
    GameObject* go = GetGameObjectLazy(id);
    return go && go->activeSelf();
}

bool CSGameIDPool::GetIsActiveInHierarchy(int id) {
    GameObject* go = GetGameObjectLazy(id);
    return go && go->activeInHierarchy();
}

void CSGameIDPool::SetName(int id, std::string name) {
    if (GameObject* go = GetGameObjectLazy(id)) go->set_name(std::move(name));
}

void CSGameIDPool::SetTag(int id, std::string tag) {
    if (GameObject* go = GetGameObjectLazy(id)) go->set_tag(std::move(tag));
}

void CSGameIDPool::SetLayer(int id, std::string_view layerName, bool allChild) {
    if (GameObject* go = GetGameObjectLazy(id)) ApplyLayer(go, LayerNames::NameToLayer(layerName), allChild);
}

void CSGameIDPool::SetLayerMask(int id, int layer, bool allChild) {
    if (GameObject* go = GetGameObjectLazy(id)) ApplyLayer(go, layer, allChild);
}

void CSGameIDPool::SetLayerByParent(int id, int parentId, bool allChild) {
    GameObject* go = GetGameObjectLazy(id);
    GameObject* from = GetGameObjectLazy(parentId);
    if (go && from) ApplyLayer(go, from->layer(), allChild);
}

void CSGameIDPool::Hide(int id) {
    if (Transform* t = TransformOf(id)) t->set_localPosition(Vector3(-2147483648.0f, 0.0f, 0.0f));
}

void CSGameIDPool::DontDestroyOnLoadGameObjectID(int id) {
    if (GameObject* go = GetGameObjectLazy(id)) Object::DontDestroyOnLoad(go);
}

void CSGameIDPool::SetLuaFilePath(int id, std::string path) {
    GameObject* go = GetGameObjectLazy(id);
    if (!go) return;
    if (auto* cell = go->GetComponent<PoolCell>()) cell->SetOwner(std::move(path));
}

// ---- creation and destruction -------------------------------------------------------------------

vessa::GameObject* CSGameIDPool::CreateGameObject(std::string name) {
    GameObject* go = GameObject::Create(std::move(name));
    AddGameObject(go);
    return go;
}

int CSGameIDPool::CreateGameObjectID(std::string name) {
    return AddGameObject(GameObject::Create(std::move(name)));
}

int CSGameIDPool::CreateSceneGoByRootID(std::string name, int rootId) {
    if (rootId == 0) return CreateGameObjectID(std::move(name));
    Transform* root = TransformOf(rootId);
    if (!root) return 0;
    GameObject* go = GameObject::Create(std::move(name));
    go->transform()->SetParent(root, true);
    return AddGameObject(go);
}

int CSGameIDPool::CreateSceneGoByRootName(std::string name, std::string_view rootName) {
    if (rootName.empty()) return CreateGameObjectID(std::move(name));
    GameObject* root = GameObject::Find(rootName);
    if (!root) return 0;
    GameObject* go = GameObject::Create(std::move(name));
    go->transform()->SetParent(root->transform(), true);
    return AddGameObject(go);
}

vessa::GameObject* CSGameIDPool::CreateItemObject(const GameObject* go) {
    GameObject* copy = GameObject::Instantiate(go);
    AddGameObject(copy);
    return copy;
}

int CSGameIDPool::CreateItemObjectID(int id) {
    GameObject* go = GetGameObjectLazy(id);
    return go ? Register(GameObject::Instantiate(go)) : 0;
}

int CSGameIDPool::AddChildByID(int parentId, int templateId) {
    GameObject* parent = GetGameObjectLazy(parentId);
    GameObject* prefab = GetGameObjectLazy(templateId);
    if (!parent || !prefab) return 0;
    return Register(CsToolsScene::AddChild(parent, prefab));
}

int CSGameIDPool::AddChildByID(int parentId) {
    GameObject* parent = GetGameObjectLazy(parentId);
    return parent ? Register(CsToolsScene::AddChild(parent)) : 0;
}

void CSGameIDPool::DestroyGameObjectID(int id) {
    GameObject* go = GetGameObjectLazy(id);
    if (!go) return;
    m_ObjectPool.erase(id);
    Object::Destroy(go);
}

void CSGameIDPool::DestroyObjectID(int id) {
    Object* obj = GetObjectLazy(id);
    if (!obj) return;
    m_ObjectPool.erase(id);
    Object::Destroy(obj);
}

void CSGameIDPool::DestroyUIGameObjectID(int id) {
    GameObject* go = GetGameObjectLazy(id);
    if (!go) return;
    std::vector<Component*> found;
    go->GetComponentsInChildren(vessa::RawImage::StaticType(), true, found);
    for (Component* c : found) static_cast<vessa::RawImage*>(c)->set_texture(nullptr);
    found.clear();
    go->GetComponentsInChildren(vessa::Image::StaticType(), true, found);
    for (Component* c : found) static_cast<vessa::Image*>(c)->set_sprite(nullptr);
    found.clear();
    go->GetComponentsInChildren(EventTriggerListener::StaticType(), true, found);
    for (Component* c : found) static_cast<EventTriggerListener*>(c)->Clear();
    // The entry is left on purpose: the first lookup after the destroy took effect removes it.
    Object::Destroy(go);
}

}  // namespace Game::Vek
