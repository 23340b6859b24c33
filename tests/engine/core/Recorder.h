// Test components that write every callback they receive into one shared trace.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace vessa::test {

inline std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

class Recorder : public Behaviour {
    VESSA_OBJECT(Recorder, Behaviour)
public:
    std::string tagName = "R";
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* what) { Trace().push_back(tagName + "." + what); }
};

// Overrides nothing per frame: must never be visited by the frame loop.
class Quiet : public Behaviour {
    VESSA_OBJECT(Quiet, Behaviour)
public:
    void Awake() override { Trace().push_back("Quiet.Awake"); }
};

}  // namespace vessa::test
