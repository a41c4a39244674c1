// A small lit showcase (ground, outlined primitives on a turning stand, a fountain of particles, a
// trail running a looping spline, a gradient sky) shown while the scene has no camera of its own,
// so a frame is never blank. Sync() builds it when no other camera is enabled and removes it once
// one is.
#pragma once
#include "engine/core/Object.h"

namespace pw::engine::core {
class GameObject;
class Scene;
}  // namespace pw::engine::core

namespace pw::engine::render {

class DemoScene {
public:
    void Sync(core::Scene& scene);
    bool built() const { return root_.get() != nullptr; }
    // Builds the showcase under a new root object (also used by tests and benchmarks).
    static core::GameObject* Build(core::Scene& scene);

private:
    core::Ref<core::GameObject> root_;
};

}  // namespace pw::engine::render
