#include "engine/anim/Playable.h"

#include <cmath>

#include "engine/anim/GraphStore.h"

namespace vessa {

namespace {
NodeData* N(const Playable& p) {
    return GraphStore::Get().Find(p);
}
bool PortOk(const NodeData* n, int port) {
    return n && port >= 0 && port < static_cast<int>(n->inputs.size());
}
}  // namespace

bool Playable::IsValid() const {
    return N(*this) != nullptr;
}

PlayableKind Playable::kind() const {
    NodeData* n = N(*this);
    return n ? n->kind : PlayableKind::Null;
}

void Playable::Destroy() const {
    GraphStore::Get().DestroyNode(*this);
}

int Playable::GetInputCount() const {
    NodeData* n = N(*this);
    return n ? static_cast<int>(n->inputs.size()) : 0;
}

void Playable::SetInputCount(int count) const {
    NodeData* n = N(*this);
    if (!n || count < 0) return;
    for (int i = count; i < static_cast<int>(n->inputs.size()); ++i) GraphStore::Get().Disconnect(*this, i);
    n->inputs.resize(static_cast<size_t>(count));
}

Playable Playable::GetInput(int port) const {
    NodeData* n = N(*this);
    return PortOk(n, port) && n->inputs[port].source.IsValid() ? n->inputs[port].source : Playable();
}

float Playable::GetInputWeight(int port) const {
    NodeData* n = N(*this);
    return PortOk(n, port) ? n->inputs[port].weight : 0.0f;
}

void Playable::SetInputWeight(int port, float weight) const {
    NodeData* n = N(*this);
    if (PortOk(n, port)) n->inputs[port].weight = std::isnan(weight) ? 0.0f : weight;
}

int Playable::AddInput(const Playable& source, int sourceOutputPort, float weight) const {
    NodeData* n = N(*this);
    if (!n) return -1;
    n->inputs.emplace_back();
    int port = static_cast<int>(n->inputs.size()) - 1;
    n->inputs[port].weight = weight;
    return GraphStore::Get().Connect(source, sourceOutputPort, *this, port) ? port : -1;
}

bool Playable::ConnectInput(int port, const Playable& source, int sourceOutputPort, float weight) const {
    if (!GraphStore::Get().Connect(source, sourceOutputPort, *this, port)) return false;
    SetInputWeight(port, weight);
    return true;
}

void Playable::DisconnectInput(int port) const {
    GraphStore::Get().Disconnect(*this, port);
}

int Playable::GetOutputCount() const {
    NodeData* n = N(*this);
    return n ? static_cast<int>(n->outputs.size()) : 0;
}

Playable Playable::GetOutput(int port) const {
    NodeData* n = N(*this);
    if (!n || port < 0 || port >= static_cast<int>(n->outputs.size())) return {};
    return n->outputs[port].destination.IsValid() ? n->outputs[port].destination : Playable();
}

double Playable::GetTime() const {
    NodeData* n = N(*this);
    return n ? n->time : 0;
}

void Playable::SetTime(double time) const {
    if (NodeData* n = N(*this)) {
        if (std::isnan(time)) time = 0;
        n->previousTime = time;
        n->time = time;
    }
}

double Playable::GetPreviousTime() const {
    NodeData* n = N(*this);
    return n ? n->previousTime : 0;
}

double Playable::GetDuration() const {
    NodeData* n = N(*this);
    return n ? n->duration : 0;
}

void Playable::SetDuration(double duration) const {
    if (NodeData* n = N(*this)) n->duration = std::isnan(duration) ? kInfinity : duration;
}

double Playable::GetSpeed() const {
    NodeData* n = N(*this);
    return n ? n->speed : 0;
}

void Playable::SetSpeed(double speed) const {
    if (NodeData* n = N(*this)) n->speed = std::isfinite(speed) ? speed : 0;
}

PlayState Playable::GetPlayState() const {
    NodeData* n = N(*this);
    return n ? n->state : PlayState::Paused;
}

void Playable::Play() const {
    if (NodeData* n = N(*this)) {
        n->state = PlayState::Playing;
        n->done = false;
    }
}

void Playable::Pause() const {
    if (NodeData* n = N(*this)) n->state = PlayState::Paused;
}

bool Playable::IsDone() const {
    NodeData* n = N(*this);
    return n && n->done;
}

void Playable::SetDone(bool done) const {
    if (NodeData* n = N(*this)) n->done = done;
}

AnimationClip* Playable::GetAnimationClip() const {
    NodeData* n = N(*this);
    return n ? n->clip.Get() : nullptr;
}

bool Playable::GetApplyFootIK() const {
    NodeData* n = N(*this);
    return n && n->footIK;
}

void Playable::SetApplyFootIK(bool on) const {
    if (NodeData* n = N(*this)) n->footIK = on;
}

bool Playable::GetApplyPlayableIK() const {
    NodeData* n = N(*this);
    return n && n->playableIK;
}

void Playable::SetApplyPlayableIK(bool on) const {
    if (NodeData* n = N(*this)) n->playableIK = on;
}

bool Playable::GetNormalizeWeights() const {
    NodeData* n = N(*this);
    return n && n->normalize;
}

PlayableBehaviour* Playable::GetBehaviour() const {
    NodeData* n = N(*this);
    return n ? n->behaviour.get() : nullptr;
}

}  // namespace vessa
