#include "bridges/IOS_RBT_Component.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/routine/Routine.h"

namespace {

vessa::Routine RemoveSoon(vessa::Ref<vessa::GameObject> host) {
    co_await vessa::WaitForSeconds(0.1f);
    vessa::Object::Destroy(host.Get());
}

}  // namespace

void IOS_RBT_Component::PrintText(size_t index) const {
    if (index >= textAssets.size()) return;
    if (vessa::TextAsset* asset = textAssets[index].Get()) vessa::Debug::Log(asset->text());
}

void IOS_RBT_Component::PrintLogMethod_0() {
    PrintText(0);
}
void IOS_RBT_Component::PrintLogMethod_1() {
    PrintText(1);
}
void IOS_RBT_Component::PrintLogMethod_2() {
    PrintText(2);
}

void IOS_RBT_Component::Start() {
    StartCoroutine(RemoveSoon(gameObject()));
}
