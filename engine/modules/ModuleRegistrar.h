// The module side of the C boundary in ModuleAbi.h, for the authors of game-code modules. A module
// defines its component types (best inside an unnamed namespace, so that a host type of the same C++
// name can never take the place of the module's own), then declares its entry point with
// VESSA_GAME_MODULE, whose body adds the types:
//
//     namespace { class MainApp : public vessa::Behaviour { VESSA_OBJECT(MainApp, vessa::Behaviour) ... }; }
//     VESSA_GAME_MODULE(registrar) { registrar.Add<MainApp>(); }
//
// The registrar checks that host and module agree on the boundary and on the engine's layout before
// any type is handed over, and keeps exceptions from crossing into the host.
#pragma once

#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"
#include "engine/modules/ModuleAbi.h"

namespace vessa {

class ModuleRegistrar {
public:
    explicit ModuleRegistrar(const vessa_module_host* host) : host_(host) {
        if (!host_ || host_->abi_version != VESSA_MODULE_ABI_VERSION ||
            host_->struct_size < sizeof(vessa_module_host) || host_->type_info_size != sizeof(TypeInfo) ||
            host_->behaviour_size != sizeof(Behaviour) || !host_->register_type) {
            result_ = VESSA_MODULE_ERROR_ABI;
        }
    }

    template <class T>
    void Add() {
        Add(T::StaticType());
    }
    void Add(const TypeInfo& type) {
        if (result_ != VESSA_MODULE_OK) return;
        int rc = host_->register_type(host_->context, type.name.c_str(), &type);
        if (rc != VESSA_MODULE_OK) result_ = rc;
    }
    // Marks the module's own set-up as failed; the host then treats the module as absent.
    void Fail() {
        if (result_ == VESSA_MODULE_OK) result_ = VESSA_MODULE_ERROR_FAILED;
    }

    bool ok() const { return result_ == VESSA_MODULE_OK; }
    int result() const { return result_; }

private:
    const vessa_module_host* host_;
    int result_ = VESSA_MODULE_OK;
};

}  // namespace vessa

// Defines the module's exported entry point; the block that follows receives `registrarName`.
#define VESSA_GAME_MODULE(registrarName)                                                                     \
    static void VessaModuleRegister_(::vessa::ModuleRegistrar& registrarName);                               \
    extern "C" __attribute__((visibility("default"))) int vessa_module_init(const vessa_module_host* host) { \
        ::vessa::ModuleRegistrar registrar(host);                                                            \
        if (!registrar.ok()) return registrar.result();                                                      \
        try {                                                                                                \
            VessaModuleRegister_(registrar);                                                                 \
        } catch (...) {                                                                                      \
            registrar.Fail();                                                                                \
        }                                                                                                    \
        return registrar.result();                                                                           \
    }                                                                                                        \
    static void VessaModuleRegister_(::vessa::ModuleRegistrar& registrarName)
