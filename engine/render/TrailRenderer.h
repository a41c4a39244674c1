// A trail behind a moving object: points dropped as it moves (at least `minVertexDistance` apart),
// each living `time` seconds of game time, drawn as a camera-facing strip whose width and colour run
// from start to end over its length. Enabling the component again clears the old points, and
// `emitting` switched back on starts a fresh segment, so a jump made while off draws no streak.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteVertex.h"

namespace pw::engine::render {

class TrailRenderer : public core::Component {
    // What PostUpdate reads every frame, first, next to `time`, `emitting` and `minVertexDistance`.
    struct Point {
        math::Vector3 position;
        float born = 0;
        bool segmentStart = false;
    };
    // Oldest first; the live points start at `head_` (expired ones are dropped from the front in
    // batches), so the points stay in one block that grows only while the trail is longest.
    std::vector<Point> points_;
    core::Transform* transform_ = nullptr;  // this object's, kept from OnEnable
    // While there are points: the newest one's position and flag and the oldest one's birth, so
    // a frame reads the points only when one expires.
    math::Vector3 lastPosition_{};
    float headBorn_ = 0;
    uint32_t head_ = 0;
    bool wasEmitting_ = true;
    bool lastSegmentStart_ = false;

public:
    float time = 0.5f;
    float minVertexDistance = 0.05f;
    bool emitting = true;
    float startWidth = 0.25f;
    float endWidth = 0.0f;
    math::Color startColor{1, 1, 1, 0.9f};
    math::Color endColor{1, 1, 1, 0};
    MaterialRef materialRef;  // "material"; blend and "_Color" tint

    static void Reflect(core::Fields<TrailRenderer>& f);

    void Clear();
    int positionCount() const { return static_cast<int>(points_.size() - head_); }
    math::Vector3 GetPosition(int i) const { return points_[head_ + static_cast<size_t>(i)].position; }

    // Camera-facing strip vertices for a camera at `cameraPos`.
    void BuildVertices(math::Vector3 cameraPos, std::vector<SpriteVertex>& verts,
                       std::vector<uint32_t>& idx) const;

    void OnEnable() override;
    void OnDisable() override;
    void PostUpdate() override;
    int ExecutionOrder() const override { return 900; }
    // The enabled trails, in the order they were enabled.
    static const std::vector<TrailRenderer*>& All();

private:
    void Append(math::Vector3 p, float born, bool segmentStart);  // a point at the end
    // Disabling leaves a hole in `live_` (closed before the list is next read, or once holes are
    // half of it), so trails switched on and off every flight cost no walk of all the others.
    static void CloseHoles();
    int liveSlot_ = -1;
    static inline std::vector<TrailRenderer*> live_{};
    static inline size_t holes_ = 0;
};

}  // namespace pw::engine::render
