// Messages from the platform side to scene objects: (object name, method name, text). Post may be
// called from any thread; messages wait in a locked queue and are delivered on the main thread in
// the frame's message step, in the order they were posted. Delivery finds the active object by
// name (GameObject::Find) and calls the named message method of its components (SendMessage). A
// missing object logs the error "SendMessage: object <name> not found!", a missing method
// "SendMessage <method> has no receiver!"; an exception in a receiver is logged and the remaining
// messages are still delivered. Messages posted while no Player is attached wait for one.
#pragma once

#include <cstddef>
#include <string>

namespace vessa {

class NativeMessages {
public:
    // Any thread.
    static void Post(std::string objectName, std::string methodName, std::string message);
    static size_t pendingCount();

    // Main thread: delivers through the current Player from its next frame on (the mounted device
    // does this; a main-thread Post does it too).
    static void Attach();
    // Main thread: delivers what is queued now (the frame hook calls this).
    static void DeliverPending();
    // Drops queued messages.
    static void Clear();
};

}  // namespace vessa
