// The object-data and small components: name and index lookups, the mixer volume mapping, the
// canvas sorting keeper, the raw-image companion, the animation-event relay, the collider hit area
// and the mouse turner.
#include <gtest/gtest.h>

#include "engine/anim/AnimationEvents.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/InputInjector.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/ui/RawImage.h"
#include "script_api/components/AnimationEventBack.h"
#include "script_api/components/AudioMixerAgent.h"
#include "script_api/components/CanvasHelper.h"
#include "script_api/components/Collider2DTrigger.h"
#include "script_api/components/ImageReference.h"
#include "script_api/components/MouseMove.h"
#include "script_api/components/ObjectDependList.h"
#include "script_api/components/ObjectMapHelper.h"
#include "tests/script_api/events/EventsTestSupport.h"
#include "tests/support/LogCapture.h"

namespace Game::Vek::Testing {
namespace {

using vessa::GameObject;
using vessa::Object;

class SmallComponentsTest : public EventsTest {
protected:
    // Pushes a component into the VM as a global.
    template <class T>
    void Expose(const char* name, T* obj) {
        lua_State* L = vm().state().L();
        lua::Stack<T*>::Push(L, obj);
        lua_setglobal(L, name);
    }
};

// Guards against the map letting a repeated name's later object win, pairing past the shorter
// list, or the index lookup reading the map instead of the list.
TEST_F(SmallComponentsTest, ObjectMapHelperBuildsItsTableOnceFromBothLists) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);  // as a template: fields first, then creation
    auto* map = holder->AddComponent<ObjectMapHelper>();
    map->names = std::vector<std::string>{"a", "b", "a"};
    map->objs = ObjectMapHelper::ObjectList{a, b, c};
    holder->SetActive(true);
    EXPECT_EQ(map->GetObjectByName("a"), a);
    EXPECT_EQ(map->GetObjectByIndex(2), c);
    EXPECT_EQ(map->GetObjectByIndex(3), nullptr);

    GameObject* short_ = GameObject::Create("Short");
    short_->SetActive(false);
    auto* shortMap = short_->AddComponent<ObjectMapHelper>();
    shortMap->names = std::vector<std::string>{"x", "y", "z"};
    shortMap->objs = ObjectMapHelper::ObjectList{a, b};
    short_->SetActive(true);
    EXPECT_EQ(shortMap->GetObjectByName("z"), nullptr);
    EXPECT_EQ(shortMap->mapCount(), 2u);

    // One list missing: no table at all, and the copies read nil.
    auto* none = GameObject::Create("None")->AddComponent<ObjectMapHelper>();
    Expose("none", none);
    Expose("map", map);
    EXPECT_TRUE(vm().Get<bool>("none:GetObjectByName('a') == nil and none.getAllNames == nil"));
    EXPECT_EQ(vm().Get<int>("#map.getAllObjs"), 3);
    EXPECT_NE(vm().ErrorOf("map:GetObjectByIndex(-1)").find("Index was out of range"), std::string::npos);
}

// Guards against an index equal to the length reading past the list, a negative index given a
// default instead of an error, and lookups by name before the first add.
TEST_F(SmallComponentsTest, ObjectDependListLookups) {
    GameObject* dep = GameObject::Create("Dep");
    auto* list = GameObject::Create("Owner")->AddComponent<ObjectDependList>();
    EXPECT_EQ(list->GetDependObjectByName("x"), nullptr);
    EXPECT_EQ(list->GetDependObjectByIndex(0), nullptr);
    list->depObjs = ObjectDependList::ObjectList{dep};
    EXPECT_EQ(list->GetDependObjectByIndex(0), dep);
    EXPECT_EQ(list->GetDependObjectByIndex(1), nullptr);
    Expose("list", list);
    EXPECT_NE(vm().ErrorOf("list:GetDependObjectByIndex(-1)").find("Index was out of range"),
              std::string::npos);
    vm().Run("list:AddDependObject('d', list.depObjs[1]); list:AddDependObject('d', list)");
    EXPECT_EQ(list->GetDependObjectByName("d"), list) << "replaced";
    vm().Run("list:RemoveDependObject('d'); list:RemoveDependObject('never')");
    EXPECT_EQ(list->GetDependObjectByName("d"), nullptr);
    EXPECT_TRUE(list->depDic.has_value());
    Object::DestroyImmediate(list);
}

// Guards against the decibel mapping being clamped or inverted, and the read-back of a missing
// parameter being anything but 0.
TEST_F(SmallComponentsTest, AudioMixerAgentMapsVolumesToDecibels) {
    auto* mixer = Object::New<vessa::AudioMixer>();
    for (const char* p : {"MasterVolume", "MusicVolume", "SFXVolume", "VoiceVolume"})
        mixer->ExposeParameter(p);
    auto* agent = GameObject::Create("Audio")->AddComponent<AudioMixerAgent>();
    agent->audioMixer = mixer;
    Expose("agent", agent);
    vm().Run("agent:ChangeMusicVolume(0); agent:ChangeSFXVolume(1.5); agent:ChangeVoiceVolume(0.25)");
    float db = 1;
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, -80);
    EXPECT_FLOAT_EQ(vm().Get<float>("agent:GetGroupVolume('MusicVolume')"), 0);
    ASSERT_TRUE(mixer->GetFloat("SFXVolume", db));
    EXPECT_FLOAT_EQ(db, 40);
    EXPECT_FLOAT_EQ(agent->_voiceVolume, 0.25f);
    EXPECT_FLOAT_EQ(agent->GetGroupVolume("VoiceVolume"), 0.25f);
    EXPECT_FLOAT_EQ(agent->GetGroupVolume("NoSuchParameter"), 0);
    vm().Run("agent:SetGroupVolume('MasterVolume', 0.5)");
    EXPECT_EQ(mixer->changes().back(), (vessa::AudioMixer::Change{"MasterVolume", -40}));
    EXPECT_TRUE(vm().Get<bool>("rawequal(agent:GetAudioMixer(), agent.audioMixer)"));
    // Without a mixer: the field changes, nothing is read.
    agent->audioMixer = nullptr;
    agent->ChangeMasterVolume(0.1f);
    EXPECT_FLOAT_EQ(agent->_masterVolume, 0.1f);
    EXPECT_FLOAT_EQ(agent->GetGroupVolume("MasterVolume"), 0);
}

// Guards against the sorting being applied on an inactive object, not re-applied after the frame's
// updates, or the canvas not being added when missing.
TEST_F(SmallComponentsTest, CanvasHelperAppliesSortingWhileActive) {
    GameObject* go = MakeImage("Nested", {0, 0}, {10, 10});
    go->SetActive(false);
    auto* helper = go->AddComponent<CanvasHelper>();
    helper->set_sortingOrder(7);
    helper->set_overrideSorting(true);
    EXPECT_EQ(go->GetComponent<vessa::Canvas>(), nullptr) << "nothing applied while inactive";
    EXPECT_FALSE(helper->bLaterUpdateHandle);
    go->SetActive(true);
    auto* canvas = go->GetComponent<vessa::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(go->GetComponent<vessa::GraphicRaycaster>(), nullptr);
    EXPECT_TRUE(canvas->overrideSorting());
    EXPECT_EQ(canvas->sortingOrder(), 7);
    EXPECT_TRUE(helper->bLaterUpdateHandle);
    canvas->set_sortingOrder(1);  // something else changed it during the frame
    Step();
    EXPECT_FALSE(helper->bLaterUpdateHandle);
    EXPECT_EQ(canvas->sortingOrder(), 7) << "applied once more after the updates";
}

// Guards against the destroy callback missing its name, running after the fields were cleared, or
// the texture being kept.
TEST_F(SmallComponentsTest, ImageReferenceReleasesTheTextureAndTellsTheScript) {
    auto* texture = Object::New<vessa::Texture2D>(4, 4);
    GameObject* a = MakeImage("PicA", {0, 0}, {10, 10});
    vessa::Object::DestroyImmediate(a->GetComponent<vessa::Image>());
    auto* rawA = a->AddComponent<vessa::RawImage>();
    rawA->set_texture(texture);
    auto* refA = a->AddComponent<ImageReference>();
    EXPECT_EQ(refA->image.Get(), rawA);
    Object::DestroyImmediate(refA);  // no callback: only the texture goes
    EXPECT_EQ(rawA->texture(), nullptr);

    rawA->set_texture(texture);
    auto* refB = a->AddComponent<ImageReference>();
    Expose("ref", refB);
    vm().Run(
        "ref.imageName = 'hero'\n"
        "ref.onDestroyCallback = function(name, comp) rec('gone', name, comp) end");
    Object::DestroyImmediate(refB);
    EXPECT_EQ(rawA->texture(), nullptr);
    // The component is passed too, but by the engine's rule it already reads as destroyed (nil).
    EXPECT_EQ(vm().Calls(), (std::vector<std::string>{"gone hero nil"}));
    EXPECT_TRUE(vm().Get<bool>("IsNull(ref)"));
}

// Guards against animation events not reaching the relay by function name, reaching it with the
// wrong parameter, or a callback of a released VM being called.
TEST_F(SmallComponentsTest, AnimationEventBackRelaysEventsByName) {
    GameObject* model = GameObject::Create("Model");
    auto* relay = model->AddComponent<AnimationEventBack>();
    Expose("relay", relay);
    vm().Run(
        "relay.onIntEvent = function(v) rec('int', v) end\n"
        "relay.onFloatEvent = function(v) rec('float', v) end\n"
        "relay.onStringEvent = function(v) rec('string', v) end");
    vessa::AnimationEvent e;
    e.intParameter = 3;
    e.floatParameter = 0.25f;
    e.stringParameter = "hit";
    for (const char* fn : {"OnIntEventBack", "OnFloatEventBack", "OnStringEventBack"}) {
        e.functionName = fn;
        EXPECT_EQ(vessa::AnimationEvents::Send(model, e), 1);
    }
    EXPECT_EQ(vm().Calls(), (std::vector<std::string>{"int 3", "float 0.25", "string hit"}));
    vm_->state().Dispose();
    e.functionName = "OnIntEventBack";
    EXPECT_EQ(vessa::AnimationEvents::Send(model, e), 1);  // received, and skipped quietly
}

// Guards against the hit area drawing geometry, ignoring its collider, or ignoring the raycast
// target flag.
TEST_F(SmallComponentsTest, Collider2DTriggerHitsByItsCollider) {
    GameObject* area = vessa::GameObject::Create("Area");
    auto* rt = area->AddComponent<vessa::RectTransform>();
    rt->SetParent(canvas_, false);
    rt->set_sizeDelta({400, 400});
    rt->set_localPosition(vessa::Vector3(-600, 0, 0));  // screen (360, 540)
    auto* trigger = area->AddComponent<Collider2DTrigger>();
    auto* circle = area->AddComponent<vessa::CircleCollider2D>();
    circle->set_radius(50);
    Step();
    EXPECT_TRUE(trigger->mesh().vertices.empty());
    EXPECT_TRUE(trigger->IsRaycastLocationValid({360, 540}, nullptr));
    EXPECT_TRUE(trigger->IsRaycastLocationValid({400, 570}, nullptr));
    EXPECT_FALSE(trigger->IsRaycastLocationValid({500, 540}, nullptr))
        << "inside the rectangle, outside the circle";
    EXPECT_EQ(fsem_->GetClickUIListByPos(360, 540).front(), area);
    EXPECT_EQ(fsem_->GetClickUIListByPos(500, 540).front(), layer_);
    trigger->set_raycastTarget(false);
    EXPECT_FALSE(trigger->IsRaycastLocationValid({360, 540}, nullptr));
    trigger->set_raycastTarget(true);
    Object::DestroyImmediate(circle);
    EXPECT_TRUE(trigger->IsRaycastLocationValid({500, 540}, nullptr))
        << "the image's own test without a collider";
}

// Guards against the turner turning the object itself, the wrong way, or after the release.
TEST_F(SmallComponentsTest, MouseMoveTurnsTheParentWhileTheButtonIsHeld) {
    GameObject* parent = GameObject::Create("Turntable");
    GameObject* child = GameObject::Create("Model");
    child->transform()->SetParent(parent->transform(), false);
    child->AddComponent<MouseMove>();
    vessa::InputInjector::MouseDown(0, {100, 100});
    Step();
    vessa::InputInjector::MouseMove({110, 100});
    Step();
    EXPECT_NEAR(parent->transform()->eulerAngles().y, 330, 1e-3) << "-10 px x 3 degrees";
    EXPECT_NEAR(child->transform()->localEulerAngles().y, 0, 1e-3);
    vessa::InputInjector::MouseUp(0, {110, 100});
    Step();
    vessa::InputInjector::MouseMove({200, 100});
    Step();
    EXPECT_NEAR(parent->transform()->eulerAngles().y, 330, 1e-3);
}

}  // namespace
}  // namespace Game::Vek::Testing
