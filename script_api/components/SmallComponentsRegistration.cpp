// Registration of the object-data and small components. Lists and maps cross as copies (a script
// changing a table it read changes nothing until it sets the field again); objects cross as engine
// objects (nil when gone); a negative index raises a script error in the caller.
#include "script_api/components/SmallComponentsRegistration.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/serialize/FieldRegistry.h"
#include "lua/Binding.h"
#include "script_api/components/AnimationEventBack.h"
#include "script_api/components/AudioMixerAgent.h"
#include "script_api/components/CanvasHelper.h"
#include "script_api/components/Collider2DTrigger.h"
#include "script_api/components/ImageReference.h"
#include "script_api/components/MouseMove.h"
#include "script_api/components/ObjectDependList.h"
#include "script_api/components/ObjectMapHelper.h"

namespace Game::Vek {

void RegisterScriptApiComponentsTypes() {
    using vessa::TypeRegistry;
    TypeRegistry::Register<ObjectDependList>();
    TypeRegistry::Register<ObjectMapHelper>();
    TypeRegistry::Register<ImageReference>();
    TypeRegistry::Register<AnimationEventBack>();
    TypeRegistry::Register<AudioMixerAgent>();
    TypeRegistry::Register<vessa::AudioSource>();
    TypeRegistry::Register<CanvasHelper>();
    TypeRegistry::Register<Collider2DTrigger>();
    TypeRegistry::Register<MouseMove>();
    vessa::RegisterPhysics2DTypes();
    AnimationEventBack::RegisterAnimationEvents();

    // The values templates carry for these components.
    using vessa::FieldRegistry;
    FieldRegistry::Register<ObjectDependList>("mainObj", &ObjectDependList::mainObj);
    FieldRegistry::Register<ObjectMapHelper>("length", &ObjectMapHelper::length);
    FieldRegistry::Register<CanvasHelper>("m_sortingLayerID", &CanvasHelper::m_sortingLayerID);
    FieldRegistry::Register<CanvasHelper>("m_overrideSorting", &CanvasHelper::m_overrideSorting);
    FieldRegistry::Register<CanvasHelper>("m_sortingOrder", &CanvasHelper::m_sortingOrder);
    FieldRegistry::Register<MouseMove>("rotationSpeed", &MouseMove::rotationSpeed);
}

void RegisterScriptApiComponents(lua::Registry& reg) {
    RegisterScriptApiComponentsTypes();
    using D = ObjectDependList;
    reg.Class<D>("ObjectDependList")
        .Field("mainObj", &D::mainObj)
        .Field("depObjs", &D::depObjs)
        .Field("depDic", &D::depDic)
        .Method("AddDependObject", &D::AddDependObject)
        .Method("RemoveDependObject", &D::RemoveDependObject)
        .Method("GetDependObjectByName", &D::GetDependObjectByName)
        .Method("GetDependObjectByIndex", &D::GetDependObjectByIndex);

    using M = ObjectMapHelper;
    reg.Class<M>("ObjectMapHelper")
        .Field("length", &M::length)
        .Field("names", &M::names)
        .Field("objs", &M::objs)
        .Method("GetObjectByName", &M::GetObjectByName)
        .Method("GetObjectByIndex", &M::GetObjectByIndex)
        .Property("getAllNames", &M::getAllNames)
        .Property("getAllObjs", &M::getAllObjs);

    reg.Class<ImageReference>("Game.Vek.ImageReference")
        .Field("image", &ImageReference::image)
        .Field("imageName", &ImageReference::imageName)
        .Field("onDestroyCallback", &ImageReference::onDestroyCallback);

    using A = AnimationEventBack;
    reg.Class<A>("AnimationEventBack")
        .Field("onIntEvent", &A::onIntEvent)
        .Field("onFloatEvent", &A::onFloatEvent)
        .Field("onStringEvent", &A::onStringEvent)
        .Method("OnIntEventBack", &A::OnIntEventBack)
        .Method("OnFloatEventBack", &A::OnFloatEventBack)
        .Method("OnStringEventBack", &A::OnStringEventBack);

    if (!reg.ClassOf<vessa::AudioMixer>()) reg.Class<vessa::AudioMixer>("VessaEngine.Audio.AudioMixer");
    if (!reg.ClassOf<vessa::AudioSource>()) {
        using S = vessa::AudioSource;
        reg.Class<S>("VessaEngine.AudioSource")
            .Property("volume", &S::volume, &S::set_volume)
            .Property("pitch", &S::pitch, &S::set_pitch)
            .Property("loop", &S::loop, &S::set_loop)
            .Property("playOnAwake", &S::playOnAwake, &S::set_playOnAwake)
            .Property("isPlaying", &S::isPlaying)
            .Method("Play", &S::Play)
            .Method("Stop", &S::Stop);
    }
    using V = AudioMixerAgent;
    reg.Class<V>("AudioMixerAgent")
        .Field("audioMixer", &V::audioMixer)
        .Field("_masterVolume", &V::_masterVolume)
        .Field("_musicVolume", &V::_musicVolume)
        .Field("_sfxVolume", &V::_sfxVolume)
        .Field("_voiceVolume", &V::_voiceVolume)
        .Method("GetAudioMixer", &V::GetAudioMixer)
        .Method("ChangeMasterVolume", &V::ChangeMasterVolume)
        .Method("ChangeMusicVolume", &V::ChangeMusicVolume)
        .Method("ChangeSFXVolume", &V::ChangeSFXVolume)
        .Method("ChangeVoiceVolume", &V::ChangeVoiceVolume)
        .Method("SetGroupVolume", &V::SetGroupVolume)
        .Method("GetGroupVolume", &V::GetGroupVolume);

    using C = CanvasHelper;
    reg.Class<C>("CanvasHelper")
        .Field("m_sortingLayerID", &C::m_sortingLayerID)
        .Field("m_overrideSorting", &C::m_overrideSorting)
        .Field("m_sortingOrder", &C::m_sortingOrder)
        .Field("canvas", &C::canvas)
        .Field("raycaster", &C::raycaster)
        .Field("bLaterUpdateHandle", &C::bLaterUpdateHandle)
        .Property("overrideSorting", &C::overrideSorting, &C::set_overrideSorting)
        .Property("sortingOrder", &C::sortingOrder, &C::set_sortingOrder)
        .Property("sortingLayerID", &C::sortingLayerID, &C::set_sortingLayerID)
        .Method("TriggerSortingOrder", &C::TriggerSortingOrder);
}

}  // namespace Game::Vek
