// NameSpaceDefine: tells scripts the framework's namespace, the module path under which its classes
// are found ("Game.Vek"). Scripts may also create an instance, which has no other members.
#pragma once

#include <string>

class NameSpaceDefine {
public:
    static std::string GetNameSpace() { return "Game.Vek"; }
};
