// The command buffers a component has attached to cameras, one a camera, all at one camera event:
// looked up by camera, detached and disposed one at a time or all together, and dropped (disposed)
// once their camera is destroyed. Used by the grab components of post-processing and the scene.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"

class CameraCommandBuffers {
public:
    vessa::CommandBuffer* bufferOf(const vessa::Camera* camera) const {
        for (const Entry& e : entries_)
            if (camera && e.camera.Get() == camera) return e.buffer.Get();
        return nullptr;
    }
    int count() const { return static_cast<int>(entries_.size()); }

    // Records a buffer the caller has attached (or is about to attach) to `camera`.
    void Add(vessa::Camera* camera, vessa::CommandBuffer* buffer) {
        entries_.push_back({vessa::Ref<vessa::Camera>(camera), vessa::Ref<vessa::CommandBuffer>(buffer)});
    }
    // Detaches the camera's buffer from `event` and disposes it, if the camera has one.
    void Drop(const vessa::Camera* camera, vessa::CameraEvent event) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [camera](const Entry& e) { return e.camera.Get() == camera; });
        if (it == entries_.end()) return;
        Release(*it, event);
        entries_.erase(it);
    }
    // Every buffer detached from `event` and disposed.
    void Clear(vessa::CameraEvent event) {
        for (Entry& e : entries_) Release(e, event);
        entries_.clear();
    }
    // Buffers of cameras destroyed since are disposed and forgotten.
    void PruneDestroyed() {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->camera.Get()) {
                ++it;
                continue;
            }
            if (vessa::CommandBuffer* cb = it->buffer.Get()) cb->Dispose();
            it = entries_.erase(it);
        }
    }
    // Forgets every entry without touching the buffers (a copy made by Instantiate does not own the
    // original's buffers).
    void Forget() { entries_.clear(); }

private:
    struct Entry {
        vessa::Ref<vessa::Camera> camera;
        vessa::Ref<vessa::CommandBuffer> buffer;
    };
    static void Release(Entry& e, vessa::CameraEvent event) {
        vessa::CommandBuffer* cb = e.buffer.Get();
        if (!cb) return;
        if (vessa::Camera* c = e.camera.Get()) c->RemoveCommandBuffer(event, cb);
        cb->Dispose();
    }
    std::vector<Entry> entries_;
};
