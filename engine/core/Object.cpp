#include "engine/core/Object.h"

#include "engine/core/World.h"
#include "engine/log/Debug.h"

namespace vessa {

namespace {
int gNextId = 1;
int NextId() {
    int id = gNextId++;
    if (gNextId <= 0) gNextId = 1;  // wrap: ids stay positive and non-zero
    return id;
}
}  // namespace

Object::Object() : id_(NextId()), life_(new ObjectLife{this, 1}) {}

Object::Object(std::string name) : id_(NextId()), name_(std::move(name)), life_(new ObjectLife{this, 1}) {}

Object::Object(const Object& other) : id_(NextId()), name_(other.name_), life_(new ObjectLife{this, 1}) {}

Object::~Object() {
    life_->object = nullptr;
    if (--life_->refs == 0) delete life_;
}

void Object::Adopt(Object* obj) {
    if (!obj || obj->owned_) return;
    if (World* w = World::Current()) {
        w->Adopt(obj);
    } else {
        Debug::LogError("Object created with no engine world: " + obj->name_);
    }
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (World* w = World::Current()) w->RequestDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (World* w = World::Current()) w->DestroyNow(obj);
}

Object* Object::FindByInstanceID(int id) {
    World* w = World::Current();
    return w ? w->Find(id) : nullptr;
}

}  // namespace vessa
