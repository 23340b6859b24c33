#include "engine/anim/PlayableGraph.h"

#include "engine/anim/GraphStore.h"

namespace vessa {

namespace {
GraphStore& S() {
    return GraphStore::Get();
}
}  // namespace

PlayableGraph PlayableGraph::Create(std::string name) {
    return S().CreateGraph(std::move(name));
}

bool PlayableGraph::IsValid() const {
    return S().Find(*this) != nullptr;
}

void PlayableGraph::Destroy() {
    S().DestroyGraph(*this);
}

const std::string& PlayableGraph::GetEditorName() const {
    static const std::string none;
    GraphData* d = S().Find(*this);
    return d ? d->name : none;
}

void PlayableGraph::Play() {
    S().Play(*this);
}

void PlayableGraph::Stop() {
    S().Stop(*this);
}

bool PlayableGraph::IsPlaying() const {
    GraphData* d = S().Find(*this);
    return d && d->playing;
}

void PlayableGraph::Evaluate(float deltaTime) {
    S().Update(*this, deltaTime);
}

DirectorUpdateMode PlayableGraph::GetTimeUpdateMode() const {
    GraphData* d = S().Find(*this);
    return d ? d->mode : DirectorUpdateMode::GameTime;
}

void PlayableGraph::SetTimeUpdateMode(DirectorUpdateMode mode) {
    if (GraphData* d = S().Find(*this)) d->mode = mode;
}

bool PlayableGraph::Connect(const Playable& source, int sourceOutputPort, const Playable& destination,
                            int destinationInputPort) {
    if (!(source.GetGraph() == *this)) return false;
    return S().Connect(source, sourceOutputPort, destination, destinationInputPort);
}

void PlayableGraph::Disconnect(const Playable& destination, int inputPort) {
    if (destination.GetGraph() == *this) S().Disconnect(destination, inputPort);
}

void PlayableGraph::DestroyPlayable(const Playable& playable) {
    if (playable.GetGraph() == *this) S().DestroyNode(playable);
}

void PlayableGraph::DestroySubgraph(const Playable& playable) {
    if (playable.GetGraph() == *this) S().DestroySubgraph(playable);
}

int PlayableGraph::GetPlayableCount() const {
    GraphData* d = S().Find(*this);
    return d ? d->liveNodes : 0;
}

int PlayableGraph::GetOutputCount() const {
    GraphData* d = S().Find(*this);
    return d ? static_cast<int>(d->outputs.size()) : 0;
}

AnimationPlayableOutput PlayableGraph::GetOutput(int index) const {
    return S().OutputAt(*this, index);
}

int PlayableGraph::LiveGraphCount() {
    return S().liveGraphs();
}

}  // namespace vessa
