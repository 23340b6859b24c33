#include "engine/anim/GraphStore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace vessa {

GraphStore& GraphStore::Get() {
    static auto* store = new GraphStore();  // outlives every Player; nothing to tear down at exit
    return *store;
}

GraphStore::GraphStore() = default;

void GraphStore::Link() {
    Player* current = Player::Current();
    if (!current || player_ == current) return;
    current->AddHook(PlayerPhase::LateUpdate, [] { Get().Tick(); });
    current->AddHook(PlayerPhase::Quit, [] {
        Get().DestroyAll();
        Get().player_ = nullptr;
    });
    player_ = current;
}

PlayableGraph GraphStore::CreateGraph(std::string name) {
    Link();
    uint32_t index;
    if (!freeGraphs_.empty()) {
        index = freeGraphs_.back();
        freeGraphs_.pop_back();
    } else {
        index = static_cast<uint32_t>(graphs_.size());
        graphs_.emplace_back();
    }
    GraphSlot& slot = graphs_[index];
    ++slot.version;
    slot.graph = std::make_unique<GraphData>();
    slot.graph->name = std::move(name);
    ++liveGraphs_;
    return PlayableGraph(index, slot.version);
}

GraphData* GraphStore::Find(const PlayableGraph& g) {
    if (g.version_ == 0 || g.index_ >= graphs_.size()) return nullptr;
    GraphSlot& slot = graphs_[g.index_];
    return slot.version == g.version_ ? slot.graph.get() : nullptr;
}

NodeData* GraphStore::Find(const Playable& p) {
    GraphData* data = Find(p.graph_);
    if (!data || p.version_ == 0 || p.node_ >= data->nodes.size()) return nullptr;
    auto& slot = data->nodes[p.node_];
    return slot.version == p.version_ ? slot.node.get() : nullptr;
}

OutputData* GraphStore::Find(const AnimationPlayableOutput& o) {
    GraphData* data = Find(o.graph_);
    if (!data || o.index_ >= data->outputs.size()) return nullptr;
    return &data->outputs[o.index_];
}

void GraphStore::DestroyGraph(const PlayableGraph& g) {
    GraphData* data = Find(g);
    if (!data) return;
    GraphSlot& slot = graphs_[g.index_];
    ++slot.version;  // every handle reads invalid from here on
    data->destroyed = true;
    data->playing = false;
    if (data->walking)
        graveyard_.push_back(std::move(slot.graph));  // freed once its update has ended
    else
        slot.graph.reset();
    freeGraphs_.push_back(g.index_);
    --liveGraphs_;
}

void GraphStore::DestroyAll() {
    for (uint32_t i = 0; i < graphs_.size(); ++i)
        if (graphs_[i].graph) DestroyGraph(PlayableGraph(i, graphs_[i].version));
}

Playable GraphStore::HandleOf(const PlayableGraph& g, GraphData& data, uint32_t node) const {
    return Playable(g, node, data.nodes[node].version);
}

Playable GraphStore::CreateNode(const PlayableGraph& g, PlayableKind kind, int inputCount) {
    GraphData* data = Find(g);
    if (!data) return {};
    uint32_t index;
    if (!data->freeNodes.empty()) {
        index = data->freeNodes.back();
        data->freeNodes.pop_back();
    } else {
        index = static_cast<uint32_t>(data->nodes.size());
        data->nodes.emplace_back();
    }
    auto& slot = data->nodes[index];
    ++slot.version;
    slot.node = std::make_unique<NodeData>();
    slot.node->kind = kind;
    slot.node->inputs.resize(static_cast<size_t>(std::max(0, inputCount)));
    ++data->liveNodes;
    return Playable(g, index, slot.version);
}

void GraphStore::Disconnect(const Playable& destination, int port) {
    NodeData* dst = Find(destination);
    if (!dst || port < 0 || port >= static_cast<int>(dst->inputs.size())) return;
    NodeData::Input& in = dst->inputs[port];
    if (NodeData* src = Find(in.source)) {
        if (in.sourcePort >= 0 && in.sourcePort < static_cast<int>(src->outputs.size()))
            src->outputs[in.sourcePort] = {};
    }
    in.source = {};
    in.sourcePort = 0;
}

bool GraphStore::Reaches(GraphData& data, const Playable& from, const Playable& target, uint32_t stamp) {
    if (from == target) return true;
    NodeData* n = Find(from);
    if (!n || n->stamp == stamp) return false;
    n->stamp = stamp;
    for (auto& in : n->inputs)
        if (Reaches(data, in.source, target, stamp)) return true;
    return false;
}

bool GraphStore::Connect(const Playable& source, int sourcePort, const Playable& destination,
                         int destinationPort) {
    NodeData* src = Find(source);
    NodeData* dst = Find(destination);
    if (!src || !dst || !(source.graph_ == destination.graph_)) return false;
    if (sourcePort < 0 || sourcePort >= static_cast<int>(src->outputs.size())) return false;
    if (destinationPort < 0 || destinationPort >= static_cast<int>(dst->inputs.size())) return false;
    if (src->outputs[sourcePort].destination.IsValid()) return false;
    if (dst->inputs[destinationPort].source.IsValid()) return false;
    GraphData& data = *Find(source.graph_);
    // The walk stamps are reused for the cycle check; a walk never runs inside Connect.
    if (Reaches(data, source, destination, ++data.stamp)) return false;
    src->outputs[sourcePort] = {destination, destinationPort};
    dst->inputs[destinationPort].source = source;
    dst->inputs[destinationPort].sourcePort = sourcePort;
    return true;
}

void GraphStore::DestroyNode(const Playable& p) {
    NodeData* n = Find(p);
    if (!n) return;
    GraphData& data = *Find(p.graph_);
    for (int i = 0; i < static_cast<int>(n->inputs.size()); ++i) Disconnect(p, i);
    for (auto& out : n->outputs) Disconnect(out.destination, out.destinationPort);
    for (auto& o : data.outputs)
        if (o.source == p) o.source = {};
    auto& slot = data.nodes[p.node_];
    ++slot.version;
    slot.node.reset();  // callers holding the behaviour keep it alive through their own copy
    data.freeNodes.push_back(p.node_);
    --data.liveNodes;
}

void GraphStore::DestroySubgraph(const Playable& p) {
    NodeData* n = Find(p);
    if (!n) return;
    std::vector<Playable> feeding;
    for (auto& in : n->inputs)
        if (in.source.IsValid()) feeding.push_back(in.source);
    DestroyNode(p);
    for (auto& f : feeding) DestroySubgraph(f);
}

AnimationPlayableOutput GraphStore::CreateOutput(const PlayableGraph& g, std::string name, Animator* target) {
    GraphData* data = Find(g);
    if (!data) return {};
    data->outputs.emplace_back();
    data->outputs.back().name = std::move(name);
    data->outputs.back().target = target;
    return AnimationPlayableOutput(g, static_cast<uint32_t>(data->outputs.size() - 1));
}

AnimationPlayableOutput GraphStore::OutputAt(const PlayableGraph& g, int index) {
    GraphData* data = Find(g);
    if (!data || index < 0 || index >= static_cast<int>(data->outputs.size())) return {};
    return AnimationPlayableOutput(g, static_cast<uint32_t>(index));
}

void GraphStore::Play(const PlayableGraph& g) {
    GraphData* data = Find(g);
    if (!data) return;
    Link();
    data->playing = true;
    // A script node's done mark belongs to one play of its graph.
    for (auto& slot : data->nodes)
        if (slot.node && slot.node->kind == PlayableKind::Script) slot.node->done = false;
}

void GraphStore::Stop(const PlayableGraph& g) {
    GraphData* data = Find(g);
    if (!data || !data->playing) return;
    data->playing = false;
    if (data->walking)
        data->stopPending = true;
    else
        CallGraphStop(g);
}

void GraphStore::CallGraphStop(const PlayableGraph& g) {
    GraphData* data = Find(g);
    if (!data) return;
    std::vector<Playable> scripts;
    for (uint32_t i = 0; i < data->nodes.size(); ++i)
        if (data->nodes[i].node && data->nodes[i].node->behaviour) scripts.push_back(HandleOf(g, *data, i));
    for (auto& p : scripts) {
        NodeData* n = Find(p);
        if (!n) continue;
        std::shared_ptr<PlayableBehaviour> b = n->behaviour;
        try {
            b->OnGraphStop(p);
        } catch (...) {
            Debug::LogCurrentException("PlayableBehaviour.OnGraphStop");
        }
    }
}

void GraphStore::Advance(GraphData& data, const Playable& p, float dt, double parentSpeed) {
    NodeData* n = Find(p);
    if (!n || n->stamp == data.stamp) return;
    n->stamp = data.stamp;
    if (n->state != PlayState::Playing) return;
    double eff = parentSpeed * n->speed;
    n->effectiveSpeed = eff;
    double step = static_cast<double>(dt) * eff;
    n->previousTime = n->time;
    n->time += step;
    if (step > 0 && n->time >= n->duration) n->done = true;  // neither stopped nor clamped
    for (auto& in : n->inputs) Advance(data, in.source, dt, eff);
}

void GraphStore::Prepare(GraphData& data, const Playable& p, float dt) {
    NodeData* n = Find(p);
    if (!n || n->stamp == data.stamp) return;
    n->stamp = data.stamp;
    if (n->state != PlayState::Playing) return;
    if (n->behaviour) {
        std::shared_ptr<PlayableBehaviour> b = n->behaviour;
        FrameData info{dt, n->effectiveSpeed, data.frameId};
        try {
            b->PrepareFrame(p, info);
        } catch (...) {
            Debug::LogCurrentException("PlayableBehaviour.PrepareFrame");
        }
    }
    // The callback may have rewired, added or destroyed nodes: look everything up again.
    for (size_t i = 0;; ++i) {
        n = Find(p);
        if (!n || i >= n->inputs.size()) break;
        Prepare(data, n->inputs[i].source, dt);
    }
}

void GraphStore::Collect(GraphData& data, const Playable& p, float weight,
                         std::vector<AnimationEvaluation>& out) {
    NodeData* n = Find(p);
    if (!n || !(weight > 0)) return;
    if (n->kind == PlayableKind::Clip) {
        if (n->clip) out.push_back({n->clip, n->time, weight});
        return;
    }
    float sum = 0;
    if (n->kind == PlayableKind::Mixer && n->normalize)
        for (auto& in : n->inputs)
            if (in.source.IsValid() && in.weight > 0) sum += in.weight;
    for (size_t i = 0; i < n->inputs.size(); ++i) {
        const NodeData::Input& in = n->inputs[i];
        if (!in.source.IsValid() || !(in.weight > 0)) continue;
        float w = sum > 0 ? in.weight / sum : in.weight;
        Collect(data, in.source, weight * w, out);
        n = Find(p);
        if (!n) return;
    }
}

void GraphStore::Update(const PlayableGraph& g, float dt) {
    GraphData* data = Find(g);
    if (!data || data->walking) return;
    if (!std::isfinite(dt)) dt = 0;
    data->walking = true;
    ++data->frameId;
    ++data->stamp;
    for (size_t i = 0; i < data->outputs.size(); ++i) Advance(*data, data->outputs[i].source, dt, 1.0);
    ++data->stamp;
    for (size_t i = 0; i < data->outputs.size() && !data->destroyed; ++i)
        Prepare(*data, data->outputs[i].source, dt);
    for (size_t i = 0; i < data->outputs.size() && !data->destroyed; ++i) {
        OutputData& o = data->outputs[i];
        o.evaluation.clear();
        Collect(*data, o.source, 1.0f, o.evaluation);
        ++o.evaluationCount;
        Animator* animator = o.target.Get();
        if (animator && animator->isActiveAndEnabled()) o.sampler.Apply(animator->transform(), o.evaluation);
    }
    data->walking = false;
    if (data->destroyed) {
        graveyard_.erase(std::remove_if(graveyard_.begin(), graveyard_.end(),
                                        [&](const std::unique_ptr<GraphData>& d) { return d.get() == data; }),
                         graveyard_.end());
        return;
    }
    if (data->stopPending) {
        data->stopPending = false;
        CallGraphStop(g);
    }
}

void GraphStore::Tick() {
    float scaled = Time::deltaTime();
    float unscaled = Time::unscaledDeltaTime();
    size_t count = graphs_.size();  // graphs made during the walk start next frame
    for (uint32_t i = 0; i < count; ++i) {
        GraphData* data = graphs_[i].graph.get();
        if (!data || !data->playing) continue;
        if (data->mode == DirectorUpdateMode::GameTime)
            Update(PlayableGraph(i, graphs_[i].version), scaled);
        else if (data->mode == DirectorUpdateMode::UnscaledGameTime)
            Update(PlayableGraph(i, graphs_[i].version), unscaled);
    }
}

}  // namespace vessa
