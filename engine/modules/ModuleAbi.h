/* The stable C boundary between the client and a game-code module loaded from an image. A module
 * exports one function, vessa_module_init; the host calls it once, right after loading, with a table
 * of host services, and the module registers its component types through that table by name. The
 * types themselves are engine TypeInfo records, so a module is compiled against the very engine the
 * host carries and takes every engine symbol from the host executable at load time; the layout
 * fields below catch the grossest mismatch before any type is touched. Plain C so that the boundary
 * does not depend on C++ name mangling or exceptions. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised when a field of vessa_module_host changes meaning; fields are only ever appended. */
#define VESSA_MODULE_ABI_VERSION 1u

#define VESSA_MODULE_OK 0
#define VESSA_MODULE_ERROR_ABI 1     /* host and module disagree on the ABI or the engine layout */
#define VESSA_MODULE_ERROR_REFUSED 2 /* the host refused a type */
#define VESSA_MODULE_ERROR_FAILED 3  /* the module's own set-up failed */

typedef struct vessa_module_host {
    uint32_t abi_version;    /* VESSA_MODULE_ABI_VERSION the host was built with */
    uint32_t struct_size;    /* sizeof(vessa_module_host) in the host */
    uint32_t type_info_size; /* sizeof(vessa::TypeInfo) in the host */
    uint32_t behaviour_size; /* sizeof(vessa::Behaviour) in the host */
    void* context;           /* the host's own; passed back to every call */
    /* Enters a component type of the module: `name` is the type's name, `type_info` points to its
     * `const vessa::TypeInfo`, which must live as long as the module (it always does: modules are
     * never unloaded). Returns VESSA_MODULE_OK, or VESSA_MODULE_ERROR_REFUSED for a type that is
     * not a creatable component, whose name does not match, or whose name the module already used. */
    int (*register_type)(void* context, const char* name, const void* type_info);
} vessa_module_host;

/* The module's entry point, looked up by this name. Returns VESSA_MODULE_OK on success. */
typedef int (*vessa_module_init_fn)(const vessa_module_host* host);
#define VESSA_MODULE_INIT_SYMBOL "vessa_module_init"

#ifdef __cplusplus
}
#endif
