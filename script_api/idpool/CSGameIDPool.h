// CSGameIDPool: the object-id registry and the script API that acts on scene objects by id. Scripts
// never hold engine references to scene objects, they hold ids (the objects' own instance ids); the
// registry turns an id back into the live object through a weak reference and never keeps an object
// alive. Every lookup tests the entry: a vanished or destroyed target, or one of the wrong kind (a
// component asked for as a scene object), removes the entry and reads as none. So a scene-object
// operation on the id of a registered component forgets that component's entry. Operations on an id
// that does not resolve do nothing, or give 0, false or the documented default; those taking two ids
// do so when either fails. Lookups, creations and clones register what they give. There is one
// registry, created on first use and kept for the process (VM restarts do not clear it). Main thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "lua/FunctionHandle.h"

namespace Game::Vek {

class CSGameIDPool {
public:
    using GameObject = vessa::GameObject;
    using Object = vessa::Object;
    using Component = vessa::Component;
    using Transform = vessa::Transform;
    using TypeInfo = vessa::TypeInfo;
    using Vector3 = vessa::Vector3;
    using Quaternion = vessa::Quaternion;
    using ComponentList = std::optional<std::vector<Component*>>;

    // The one registry, created on first use; never null.
    static CSGameIDPool& Instance();

    // ---- resolving ids ----
    GameObject* GetGameObjectLazy(int id) { return GetWeakByPool<GameObject>(id); }
    Object* GetObjectLazy(int id) { return GetWeakByPool<Object>(id); }

    // ---- registration and maintenance ----
    int AddGameObject(GameObject* go);
    int AddObject(Object* obj);
    int GetSafeInstanceID(const Object* obj) const;
    void RemoveGameObject(const GameObject* go);
    void RemoveObject(const Object* obj);
    void RemoveGameObjectByID(int id) { m_ObjectPool.erase(id); }
    void RemoveObjectByID(int id) { m_ObjectPool.erase(id); }
    bool IsValid(int id) { return GetGameObjectLazy(id) != nullptr; }
    void ClearDirtyObject();
    void ClearAllObject() { m_ObjectPool.clear(); }
    void AddTypeKey(std::string key, const TypeInfo* type) { m_strTypePool[std::move(key)] = type; }
    void EnableEditorLog(bool on) { bOutDebugLog = on; }

    // ---- state of a scene object ----
    void SetActive(int id, bool active);
    void SetCheckActive(int id, bool active);
    bool GetIsActive(int id);
    bool GetIsActiveInHierarchy(int id);
    void SetName(int id, std::string name);
    void SetTag(int id, std::string tag);
    // The layer of that name; with allChild also every object below. Unknown names change nothing.
    void SetLayer(int id, std::string_view layerName, bool allChild);
    // The number is a layer index, not a bit mask; indexes outside 0..31 change nothing.
    void SetLayerMask(int id, int layer, bool allChild);
    // The layer of the object registered under parentId (any scene object, not only the parent).
    void SetLayerByParent(int id, int parentId, bool allChild);
    // Local position (-2147483648, 0, 0).
    void Hide(int id);
    void DontDestroyOnLoadGameObjectID(int id);
    void SetLuaFilePath(int id, std::string path);

    // ---- pose and hierarchy (world units, degrees) ----
    void SetPosition(int id, float x, float y, float z);
    void SetLocalPosition(int id, float x, float y, float z);
    void SetScale(int id, float x, float y, float z);
    void SetRotation(int id, float x, float y, float z, float w);
    void SetEulerRotation(int id, float x, float y, float z);
    void SetLocalRotation(int id, float x, float y, float z, float w);
    void SetLocalEulerRotation(int id, float x, float y, float z);
    // The forward axis along the vector; (0, 0, 0) is ignored.
    void SetForward(int id, float x, float y, float z);
    void RotateUp(int id, float angle);
    void LookAt(int id, int targetId);
    void LookAt(int id, float x, float y, float z);
    void LookAt(int id, float x, float y, float z, float ux, float uy, float uz);
    // World position copied once from the object under bindId.
    void BindPostion(int id, int bindId);
    void SetTransformZero(int id);
    void SetLocalTransformZero(int id);
    // Under the parent keeping the world pose; with bReset then at local identity pose.
    void SetParent(int id, int parentId, bool bReset);
    // Anchored position of the layout rectangle, which is added when the object has none.
    void SetUIPosition(int id, float x, float y);
    void SetUIEffectOrder(int id, int parentId, int addOrder, bool includeInactive);
    int GetSiblingIndex(int id);
    void SetSiblingIndex(int id, int index);
    void SetAsFirstSibling(int id);
    void SetAsLastSibling(int id);
    Vector3 GetPostion(int id);
    Vector3 GetGameObjectPosition(int id, bool isWorld);
    Vector3 GetGameObjectEulerAngles(int id, bool isWorld);
    Vector3 GetGameObjectScale(int id);
    Quaternion GetGameObjectRotation(int id, bool isWorld);

    // ---- components ----
    Component* GetComponent(int id, const TypeInfo& type);
    Component* AddComponent(int id, const TypeInfo& type);
    Component* TryGetComponent(int id, const TypeInfo& type);
    Component* GetComponentInParent(int id, const TypeInfo& type);
    Component* GetComponentInParentUpOrder(int id, const TypeInfo& type, bool isInCludeSelf);
    Component* GetComponentInParentDownOrder(int id, const TypeInfo& type);
    ComponentList GetComponentsInParent(int id, const TypeInfo& type, bool bIncludeInactive);
    ComponentList GetComponentsInParentUpOrder(int id, const TypeInfo& type);
    ComponentList GetComponentsInParentDownOrder(int id, const TypeInfo& type);
    Component* GetComponentInChildren(int id, const TypeInfo& type, bool bIncludeInactive);
    ComponentList GetComponentsInChildren(int id, const TypeInfo& type, bool bIncludeInactive);

    // ---- lookups by name and path (the found object is registered; 0 when none) ----
    int Find(int id, std::string_view name);
    int FindChild(int id, std::string_view name);
    int FindInChildByName(int id, std::string_view name, bool includeInactive);
    int FindInSceneByRootName(std::string_view path, std::string_view sceneRoot);
    int FindInSceneByRootID(std::string_view path, int rootId);

    // ---- creation and destruction ----
    GameObject* CreateGameObject(std::string name);
    int CreateGameObjectID(std::string name);
    int CreateSceneGoByRootID(std::string name, int rootId);
    int CreateSceneGoByRootName(std::string name, std::string_view rootName);
    GameObject* CreateItemObject(const GameObject* go);
    int CreateItemObjectID(int id);
    int AddChildByID(int parentId, int templateId);
    int AddChildByID(int parentId);
    void DestroyGameObjectID(int id);
    void DestroyObjectID(int id);
    // Releases the UI pictures below the object, then destroys it; the entry stays until a lookup
    // after the destroy took effect.
    void DestroyUIGameObjectID(int id);

    // ==== pointer-event registration by id (CSGameIDPoolEvents.cpp) ====
    // Each resolves the id as a scene object and does nothing when it does not resolve; then it sets
    // one slot of the object's EventTriggerListener (got or added), replacing what it held, with a
    // handler that calls f with the id given here (never the object). f counts as given when it is a
    // live script function; the handler tests it again before each call and skips a dead one. With
    // no f the slot is cleared (the long-click times are then not stored), except for the drag,
    // drag-start, drag-end and drop forms, which then do nothing at all (no listener is added).
    void AddEventClick(int id, const lua::FunctionHandle& f);
    void AddEventLongClick(int id, float time, const lua::FunctionHandle& f);
    void AddEventLongUpClick(int id, float time, const lua::FunctionHandle& f);
    // f(id, pressed)
    void AddEventPress(int id, const lua::FunctionHandle& f);
    // f(id, dx, dy)
    void AddEventDrag(int id, const lua::FunctionHandle& f);
    void AddEventDragStart(int id, const lua::FunctionHandle& f);
    void AddEventDragEnd(int id, const lua::FunctionHandle& f);
    // f(id, dragged id): the dragged object is registered; 0 when nothing is being dragged.
    void AddEventDrop(int id, const lua::FunctionHandle& f);
    // The object's button (added when missing): with clear, the click listeners added at run time
    // are removed first; then f(id) becomes one more click listener.
    void AddButtonEventClick(int id, const lua::FunctionHandle& f, bool clear);
    // ==== end of pointer-event registration ====

    // ---- framework only ----
    // False for null; else whether the object's id has no entry.
    bool BNoSave(const GameObject* go) const;
    // The text of the script global "getLuaDebugTraceInfo" (cached handle, dropped when dead), or
    // "No Lua Debug Trace Info".
    std::string getLuaDebugTraceInfo();

    size_t Count() const { return m_ObjectPool.size(); }
    bool Contains(int id) const { return m_ObjectPool.count(id) != 0; }
    bool editorLog() const { return bOutDebugLog; }

private:
    CSGameIDPool() = default;

    // The live target of kind K under id; any other answer for a present id removes the entry.
    template <class K>
    K* GetWeakByPool(int id) {
        auto it = m_ObjectPool.find(id);
        if (it == m_ObjectPool.end()) return nullptr;
        Object* obj = it->second.Get();
        if (!obj || obj->IsDestroyed() || !obj->Is<K>()) {
            m_ObjectPool.erase(it);
            return nullptr;
        }
        return static_cast<K*>(obj);
    }
    Transform* TransformOf(int id) {
        GameObject* go = GetGameObjectLazy(id);
        return go ? go->transform() : nullptr;
    }
    int Register(GameObject* go) { return go ? AddGameObject(go) : 0; }

    std::unordered_map<int, vessa::Ref<Object>> m_ObjectPool;
    std::map<std::string, const TypeInfo*, std::less<>> m_strTypePool;
    lua::FunctionHandle m_getDebugFunc;
    bool bOutDebugLog = true;
};

}  // namespace Game::Vek
