// GraphStore (private to engine/anim): the engine's storage of every PlayableGraph, its nodes and
// outputs, and the update walk. Graphs and nodes sit in versioned slots: destroying one bumps the
// slot's version, so every handle to it reads invalid, also once the slot is reused. A graph
// destroyed during its own update is kept aside until the update ends. The store hooks itself into
// the current Player on first use: playing graphs advance in the LateUpdate phase, and every graph
// is destroyed when the Player quits.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvaluation.h"
#include "engine/anim/AnimationPlayableOutput.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipSampler.h"
#include "engine/anim/Playable.h"
#include "engine/anim/PlayableBehaviour.h"
#include "engine/anim/PlayableGraph.h"
#include "engine/assets/AnimationClip.h"
#include "engine/player/Player.h"

namespace vessa {

struct NodeData {
    struct Input {
        Playable source;
        int sourcePort = 0;
        float weight = 0;
    };
    struct Output {
        Playable destination;
        int destinationPort = 0;
    };
    PlayableKind kind = PlayableKind::Script;
    std::vector<Input> inputs;
    std::vector<Output> outputs = std::vector<Output>(1);
    double time = 0;
    double previousTime = 0;
    double duration = Playable::kInfinity;
    double speed = 1;
    double effectiveSpeed = 1;
    PlayState state = PlayState::Playing;
    bool done = false;
    std::shared_ptr<PlayableBehaviour> behaviour;
    Ref<AnimationClip> clip;
    bool footIK = true;
    bool playableIK = false;
    bool normalize = false;
    uint32_t stamp = 0;
};

struct OutputData {
    std::string name;
    Ref<Animator> target;
    Playable source;
    int sourcePort = 0;
    std::vector<AnimationEvaluation> evaluation;
    int evaluationCount = 0;
    ClipSampler sampler;
};

struct GraphData {
    struct NodeSlot {
        uint32_t version = 0;
        std::unique_ptr<NodeData> node;
    };
    std::string name;
    DirectorUpdateMode mode = DirectorUpdateMode::GameTime;
    bool playing = false;
    bool walking = false;
    bool stopPending = false;
    bool destroyed = false;
    std::vector<NodeSlot> nodes;
    std::vector<uint32_t> freeNodes;
    std::vector<OutputData> outputs;
    uint32_t stamp = 0;
    int frameId = 0;
    int liveNodes = 0;
};

class GraphStore {
public:
    static GraphStore& Get();

    PlayableGraph CreateGraph(std::string name);
    void DestroyGraph(const PlayableGraph& g);
    GraphData* Find(const PlayableGraph& g);
    NodeData* Find(const Playable& p);
    OutputData* Find(const AnimationPlayableOutput& o);

    Playable CreateNode(const PlayableGraph& g, PlayableKind kind, int inputCount);
    void DestroyNode(const Playable& p);
    void DestroySubgraph(const Playable& p);
    bool Connect(const Playable& source, int sourcePort, const Playable& destination, int destinationPort);
    void Disconnect(const Playable& destination, int port);
    AnimationPlayableOutput CreateOutput(const PlayableGraph& g, std::string name, Animator* target);
    AnimationPlayableOutput OutputAt(const PlayableGraph& g, int index);

    void Play(const PlayableGraph& g);
    void Stop(const PlayableGraph& g);
    void Update(const PlayableGraph& g, float deltaTime);

    int liveGraphs() const { return liveGraphs_; }

private:
    struct GraphSlot {
        uint32_t version = 0;
        std::unique_ptr<GraphData> graph;
    };
    GraphStore();
    void Tick();
    void DestroyAll();
    Playable HandleOf(const PlayableGraph& g, GraphData& data, uint32_t node) const;
    bool Reaches(GraphData& data, const Playable& from, const Playable& target, uint32_t stamp);
    void Advance(GraphData& data, const Playable& p, float dt, double parentSpeed);
    void Prepare(GraphData& data, const Playable& p, float dt);
    void Collect(GraphData& data, const Playable& p, float weight, std::vector<AnimationEvaluation>& out);
    void CallGraphStop(const PlayableGraph& g);

    std::vector<GraphSlot> graphs_;
    std::vector<uint32_t> freeGraphs_;
    std::vector<std::unique_ptr<GraphData>> graveyard_;
    int liveGraphs_ = 0;
    // The Player hooked to, forgotten when it quits (a Player always quits before it goes). The
    // hooks capture nothing, so the frame loop copies them without allocating.
    void Link();
    Player* player_ = nullptr;
};

}  // namespace vessa
