// A Java object as its stand-in keeps it: the name of its class and the stand-in's own state. The
// interop layer creates instances through a class's constructor (or a stand-in creates them, as
// the game activity does); AndroidJavaObject is the handle everybody else holds.
#pragma once

#include <memory>
#include <string>

namespace vessa {

class JavaInstance {
public:
    JavaInstance(std::string className, std::shared_ptr<void> state)
        : className_(std::move(className)), state_(std::move(state)) {}

    const std::string& className() const { return className_; }
    // The stand-in's state, as the type the stand-in stored.
    template <class T>
    T* State() const {
        return static_cast<T*>(state_.get());
    }

private:
    std::string className_;
    std::shared_ptr<void> state_;
};

}  // namespace vessa
