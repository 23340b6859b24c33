// Delivery of animation events by function name. Component types declare which functions animation
// events may call on them (one registration per type and name, explicit, no static constructors);
// Send calls the named function on every live component of the object whose type, or a base of it,
// declared it, in component order, with the event parameter the function takes (none, the int,
// the float or the text). An event nobody receives logs an error, as the engine's animator does.
// An exception escaping a receiver is logged and the other receivers still run. Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/TypeInfo.h"

namespace vessa {

class Component;
class GameObject;

class AnimationEvents {
public:
    using Receiver = std::function<void(Component&, const AnimationEvent&)>;

    // Replaces an earlier registration of the same type and name.
    static void Register(const TypeInfo& type, std::string functionName, Receiver receiver);

    template <class T>
    static void Register(std::string functionName, void (T::*fn)()) {
        Register(T::StaticType(), std::move(functionName),
                 [fn](Component& c, const AnimationEvent&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class T>
    static void Register(std::string functionName, void (T::*fn)(int)) {
        Register(T::StaticType(), std::move(functionName),
                 [fn](Component& c, const AnimationEvent& e) { (static_cast<T&>(c).*fn)(e.intParameter); });
    }
    template <class T>
    static void Register(std::string functionName, void (T::*fn)(float)) {
        Register(T::StaticType(), std::move(functionName),
                 [fn](Component& c, const AnimationEvent& e) { (static_cast<T&>(c).*fn)(e.floatParameter); });
    }
    template <class T>
    static void Register(std::string functionName, void (T::*fn)(const std::string&)) {
        Register(T::StaticType(), std::move(functionName), [fn](Component& c, const AnimationEvent& e) {
            (static_cast<T&>(c).*fn)(e.stringParameter);
        });
    }

    // The receiver of `functionName` on `type` or its nearest base; null when none.
    static const Receiver* Find(const TypeInfo& type, std::string_view functionName);

    // Calls the event's function on the object's receiving components; gives how many were called.
    static int Send(GameObject* go, const AnimationEvent& event);
};

}  // namespace vessa
