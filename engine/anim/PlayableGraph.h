// PlayableGraph: a handle to one animation graph of the engine. A graph holds nodes (Playable:
// script nodes, mixers, clip players) connected input to output, and outputs that feed an animator
// (AnimationPlayableOutput). The engine owns every graph; handles are values that read invalid once
// their graph is destroyed. Rules (docs/engine.md, "Animation"):
//   - A playing graph in GameTime mode is advanced once per frame by Time::deltaTime() (scaled
//     time), in UnscaledGameTime mode by Time::unscaledDeltaTime(), never in Manual mode;
//     Evaluate(dt) runs one update at once, playing or not.
//   - An update first advances the time of every node reached from an output through playing
//     nodes, by dt times its effective speed (the product of the speeds from the output down),
//     then calls the script nodes' PrepareFrame top-down with the graph's dt (a node's speed does
//     not scale it), then evaluates each output into its evaluation record and pose.
//   - Stop, Destroy and node changes are allowed from inside a callback; the update in progress
//     finishes, and the graph-stopped callbacks of a Stop made inside it run once it has.
//   - Play clears the done mark of every script node.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace vessa {

class Playable;
class AnimationPlayableOutput;

enum class DirectorUpdateMode { DSPClock = 0, GameTime = 1, UnscaledGameTime = 2, Manual = 3 };

class PlayableGraph {
public:
    PlayableGraph() = default;

    static PlayableGraph Create(std::string name = {});

    bool IsValid() const;
    void Destroy();
    const std::string& GetEditorName() const;

    void Play();
    void Stop();
    bool IsPlaying() const;
    // One update of `deltaTime` seconds now (nodes advance, prepare, outputs evaluate). Ignored
    // while an update of this graph is running.
    void Evaluate(float deltaTime = 0);

    DirectorUpdateMode GetTimeUpdateMode() const;
    void SetTimeUpdateMode(DirectorUpdateMode mode);

    // Connects source's output port to destination's input port (both must be free, the ports in
    // range, and the link must not close a cycle); false otherwise.
    bool Connect(const Playable& source, int sourceOutputPort, const Playable& destination,
                 int destinationInputPort);
    void Disconnect(const Playable& destination, int inputPort);
    void DestroyPlayable(const Playable& playable);
    // The node and, recursively, every node feeding it.
    void DestroySubgraph(const Playable& playable);

    int GetPlayableCount() const;
    int GetOutputCount() const;
    AnimationPlayableOutput GetOutput(int index) const;

    // Graphs alive (for leak checks in tests and benchmarks).
    static int LiveGraphCount();

    bool operator==(const PlayableGraph& o) const = default;

    uint32_t index() const { return index_; }
    uint32_t version() const { return version_; }

private:
    friend class GraphStore;
    PlayableGraph(uint32_t index, uint32_t version) : index_(index), version_(version) {}
    uint32_t index_ = 0;
    uint32_t version_ = 0;  // 0: the null graph
};

}  // namespace vessa
