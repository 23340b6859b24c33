// The process-wide table of shader property names and their ids. An id is handed out the first time
// a name is asked for and stays that name's id for the life of the process, so components may look
// their ids up once (in statics) and keep them. Ids start at 1; 0 means "no property". Every value
// store of the render model (materials, the global shader state, command buffers) is keyed by id.
#pragma once

#include <string>
#include <string_view>

namespace vessa {

class ShaderPropertyIds {
public:
    // The id of `name`, registering it on first use.
    static int ToId(std::string_view name);
    // The name of an id; "" for 0 or an id never handed out.
    static const std::string& NameOf(int id);
    // How many names are registered.
    static int count();
};

}  // namespace vessa
