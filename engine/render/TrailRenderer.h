// A trail behind a moving object: points dropped as it moves (at least `minVertexDistance` apart),
// each living `time` seconds of game time, drawn as a camera-facing strip whose width and colour run
// from start to end over its length. Enabling the component again clears the old points, and
// `emitting` switched back on starts a fresh segment, so a jump made while off draws no streak.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteVertex.h"

namespace pw::engine::render {

class alignas(64) TrailRenderer : public core::Component {
    struct Point {
        math::Vector3 position;
        float born = 0;
        bool segmentStart = false;
    };
    // After the component's fields, to the end of its second cache line: all a frame reads but the
    // points it drops and adds (the newest point, beside the one added next, stands for the last
    // position). Points are oldest first; the live ones are [head_, count_) (expired ones are dropped
    // from the front in batches), in one block that grows only while the trail is longest.
    core::Transform* transform_ = nullptr;  // this object's, kept from OnEnable
    std::unique_ptr<Point[]> points_;
    uint32_t head_ = 0;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
    float headBorn_ = 0;  // the oldest live point's birth, while there is one
    bool wasEmitting_ = true;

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
    int positionCount() const { return static_cast<int>(count_ - head_); }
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
    void Step();  // PostUpdate's work; the scene's pass calls it directly
    void Append(math::Vector3 p, float born, bool segmentStart);  // a point at the end
    // Disabling leaves a hole in `live_` (closed before the list is next read, or once holes are
    // half of it), so trails switched on and off every flight cost no walk of all the others.
    static void CloseHoles();
    int liveSlot_ = -1;
    static inline std::vector<TrailRenderer*> live_{};
    static inline size_t holes_ = 0;
};

}  // namespace pw::engine::render
