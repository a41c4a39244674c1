// Debug lines: coloured line segments that live a number of seconds of game time (0: one drawn
// frame), for seeing geometry while developing. Every line is recorded; in debug runs
// (Application::isDebugBuild) a service draws the live ones as thin camera-facing strips through
// the main camera, on a hidden "DebugLines" object with an unlit vertex-coloured mesh.
//
//   DebugLines::Add(from, to, Color::red(), 2.0f);  // shown for two seconds
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace pw::engine::core {
class GameObject;
}

namespace pw::engine::render {

class Mesh;

struct DebugLine {
    math::Vector3 from;
    math::Vector3 to;
    math::Color color;
    double expires = 0;  // game time after which the line goes (once drawn)
    bool drawn = false;
};

class DebugLines {
public:
    // Records a line; in debug runs it is drawn for `duration` seconds (at least one frame).
    static void Add(math::Vector3 from, math::Vector3 to, math::Color color, float duration);
    // The lines still alive (drawn lines whose time has passed are dropped each frame).
    static const std::vector<DebugLine>& Lines() { return lines_; }
    // Lines added since start or the last Clear (tools and tests).
    static int64_t AddedCount() { return added_; }
    static void Clear();

private:
    friend class DebugLinesService;
    static inline std::vector<DebugLine> lines_{};
    static inline int64_t added_ = 0;
};

// Draws the live lines: at the start of each frame it drops the expired ones and rebuilds the mesh.
class DebugLinesService : public core::Service {
public:
    void Step(core::Phase phase) override;
    bool Wants(core::Phase phase) const override { return phase == core::Phase::Physics; }

private:
    void Rebuild();
    core::Ref<core::GameObject> holder_;
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace pw::engine::render
