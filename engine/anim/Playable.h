// Playable: a handle to one node of a PlayableGraph. A node has input ports (each holding at most
// one source node and a weight), output ports (one by default), a local time, a duration (infinite
// unless set; a clip player's is its clip's length), a speed, a play state and a done mark. A
// playing node's time advances with its graph; reaching its duration while moving forward marks it
// done but neither stops nor clamps its time (a looping clip keeps cycling). Play clears the done
// mark. A paused node keeps its time, and the nodes feeding it are not advanced through it.
// Handles carry the slot's version: a handle to a destroyed node reads invalid, also after its slot
// was reused by a new node. Operations on an invalid handle do nothing and read defaults.
// Main thread only.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/anim/PlayableGraph.h"

namespace vessa {

class AnimationClip;
class PlayableBehaviour;

enum class PlayState { Paused = 0, Playing = 1 };
enum class PlayableKind { Null, Script, Mixer, Clip };

class Playable {
public:
    Playable() = default;
    static Playable Null() { return {}; }

    bool IsValid() const;
    bool IsNull() const { return !IsValid(); }
    PlayableGraph GetGraph() const { return graph_; }
    PlayableKind kind() const;
    void Destroy() const;

    int GetInputCount() const;
    void SetInputCount(int count) const;
    // The node at the input port, or the null node (port out of range or empty).
    Playable GetInput(int port) const;
    float GetInputWeight(int port) const;
    void SetInputWeight(int port, float weight) const;
    // Adds an input port, connects source's output port to it; gives the port, or -1 when the
    // connection was refused (the port is still added).
    int AddInput(const Playable& source, int sourceOutputPort, float weight = 0) const;
    bool ConnectInput(int port, const Playable& source, int sourceOutputPort, float weight = 0) const;
    void DisconnectInput(int port) const;

    int GetOutputCount() const;
    Playable GetOutput(int port) const;

    double GetTime() const;
    // Sets the local time; the done mark is left as it is.
    void SetTime(double time) const;
    double GetPreviousTime() const;
    double GetDuration() const;
    void SetDuration(double duration) const;
    double GetSpeed() const;
    void SetSpeed(double speed) const;
    PlayState GetPlayState() const;
    // Playing, and the done mark cleared.
    void Play() const;
    void Pause() const;
    bool IsDone() const;
    void SetDone(bool done) const;

    // Clip players.
    AnimationClip* GetAnimationClip() const;
    bool GetApplyFootIK() const;
    void SetApplyFootIK(bool on) const;
    bool GetApplyPlayableIK() const;
    void SetApplyPlayableIK(bool on) const;
    // Mixers.
    bool GetNormalizeWeights() const;

    // Script nodes: the behaviour (null for other nodes).
    PlayableBehaviour* GetBehaviour() const;
    template <class T>
    T* GetBehaviour() const {
        return dynamic_cast<T*>(GetBehaviour());
    }

    bool operator==(const Playable& o) const = default;

    static constexpr double kInfinity = std::numeric_limits<double>::infinity();

private:
    friend class GraphStore;
    Playable(PlayableGraph g, uint32_t node, uint32_t version) : graph_(g), node_(node), version_(version) {}
    PlayableGraph graph_;
    uint32_t node_ = 0;
    uint32_t version_ = 0;  // 0: the null node
};

}  // namespace vessa
