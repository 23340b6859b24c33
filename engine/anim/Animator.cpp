#include "engine/anim/Animator.h"

#include "engine/core/TypeRegistry.h"
#include "engine/serialize/FieldRegistry.h"

namespace vessa {

void Animator::RegisterType() {
    TypeRegistry::Register<Animator>();
    FieldRegistry::RegisterSetter<Animator>("m_UpdateMode", &Animator::set_updateMode);
    FieldRegistry::RegisterSetter<Animator>("m_CullingMode", &Animator::set_cullingMode);
}

}  // namespace vessa
