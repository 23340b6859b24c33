/*
 * Binds four camera components to Lua and records their types in the engine's type registry. One
 * entry point does both, types first, and a second one does the types alone without needing a Lua
 * registry. Each class has its own helper, and the two grab components share a template for the
 * members they have in common. The strings given to the builders are the names scripts use, so
 * changing one breaks the scripts that rely on it.
 */
#include "render/postfx/GrabEffectsRegistration.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "lua/Binding.h"
#include "render/postfx/CameraGrabScreen.h"
#include "render/postfx/GrabScreenBuffer.h"
#include "render/postfx/ImageEffect.h"
#include "render/postfx/UIBloom.h"

namespace {

// The statics and instance copies both grab components show under the same names.
template <class G>
void GrabNames(lua::ClassBuilder<G>& c) {
    // G must have all of these members under exactly these names, or the template does not
    // compile. Each class binds its own statics, so setting one on the first class does not affect
    // the second. A changed static reaches an instance only when that instance is constructed or
    // wakes, while the instance fields act on it directly.
    c.StaticField("rtFormat", &G::rtFormat)
        .StaticField("autoSetKeyword", &G::autoSetKeyword)
        .StaticField("GrabTexName", &G::GrabTexName)
        .StaticField("KeyWordName", &G::KeyWordName)
        .Field("grabTexName", &G::grabTexName)
        .Field("keyWordName", &G::keyWordName)
        .Field("bAutoSetKeyword", &G::bAutoSetKeyword)
        .Property("grabStep", &G::grabStep, &G::set_grabStep);
}

void RegisterCameraGrabScreen(lua::Registry& reg) {
    using C = Game::Vek::CameraGrabScreen;
    auto c = reg.Class<C>("Game.Vek.CameraGrabScreen");
    GrabNames(c);
    // Scripts can build or remove the buffer by hand, but OnRenderObject builds a removed one
    // again while the component is enabled and active.
    c.Method("CreateScreenBuff", &C::CreateScreenBuff).Method("RemoveScreenBuff", &C::RemoveScreenBuff);
}

void RegisterGrabScreenBuffer(lua::Registry& reg) {
    using G = Game::Vek::GrabScreenBuffer;
    auto c = reg.Class<G>("Game.Vek.GrabScreenBuffer");
    GrabNames(c);
    // Assigning grabMode goes through the setter, which drops the existing buffers, so scripts
    // need no CleanUp call of their own.
    c.Property("grabMode", &G::grabMode, &G::set_grabMode)
        .Method("AddGrabCamera", &G::AddGrabCamera)
        .Method("RemoveGrabCamera", &G::RemoveGrabCamera)
        .Method("RemoveAllGrabCamera", &G::RemoveAllGrabCamera)
        .Method("AddDisGrabCamera", &G::AddDisGrabCamera)
        .Method("RemoveDisGrabCamera", &G::RemoveDisGrabCamera)
        .Method("RemoveAllDisGrabCamera", &G::RemoveAllDisGrabCamera)
        .Method("CleanUp", &G::CleanUp);
}

// CreateImageEffect is bound twice, once for a shader name and once for a shader object.
// effectMaterial has only a getter, so scripts can read it but not replace it.
void RegisterImageEffect(lua::Registry& reg) {
    using E = Game::Vek::ImageEffect;
    reg.Class<E>("Game.Vek.ImageEffect")
        .StaticProperty("Instance", [] { return E::Instance(); })
        .Method("SetForInstance", &E::SetForInstance)
        .Property("effectMaterial", &E::effectMaterial)
        // The name first, so a nil argument is an argument error rather than "no shader".
        .Method("CreateImageEffect",
                [](E& e, const std::optional<std::string>& name) {
                    // The optional lets nil reach this body, where it becomes an error naming the
                    // argument.
                    if (!name)
                        throw std::invalid_argument("ImageEffect.CreateImageEffect: shaderName is nil");
                    // The explicit string_view picks the overload that takes a name.
                    e.CreateImageEffect(std::string_view(*name));
                })
        .Method("CreateImageEffect", [](E& e, vessa::Shader* s) { e.CreateImageEffect(s); })
        .Method("EnableEffect", &E::EnableEffect);
}

// The tuning values are plain fields, written without any check at this point; material is bound
// with a getter only.
void RegisterUIBloom(lua::Registry& reg) {
    using B = Game::Vek::UIBloom;
    reg.Class<B>("Game.Vek.UIBloom")
        .StaticField("bloomShaderName", &B::bloomShaderName)
        .Field("iterations", &B::iterations)
        .Field("blurSpread", &B::blurSpread)
        .Field("downSample", &B::downSample)
        .Field("luminanceThreshold", &B::luminanceThreshold)
        .Field("addPower", &B::addPower)
        .Property("material", [](B& b) { return b.material(); })
        .Method("CheckResources", &B::CheckResources)
        .Method("CheckSupport", &B::CheckSupport)
        .Method("NotSupported", &B::NotSupported);
}

}  // namespace

void RegisterGrabEffects(lua::Registry& reg) {
    RegisterGrabEffectsTypes();
    RegisterCameraGrabScreen(reg);
    RegisterGrabScreenBuffer(reg);
    RegisterImageEffect(reg);
    RegisterUIBloom(reg);
}

// A component added to this group needs a line here as well as its own Lua helper called from
// RegisterGrabEffects.
void RegisterGrabEffectsTypes() {
    using vessa::TypeRegistry;
    TypeRegistry::Register<Game::Vek::CameraGrabScreen>();
    TypeRegistry::Register<Game::Vek::GrabScreenBuffer>();
    TypeRegistry::Register<Game::Vek::ImageEffect>();
    TypeRegistry::Register<Game::Vek::UIBloom>();
}
