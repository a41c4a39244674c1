/*
 * Keeps a short history of an object's positions and turns it into triangles that face the camera.
 * Step first drops points older than `time`, then, while emitting, adds the current position or
 * moves the newest point to it; BuildVertices reads that history without changing it. Enabled
 * trails also sit in a shared static list in which each remembers its own slot, so slots, list and
 * hole count have to change together.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace pw::engine::render {

using math::Color;
using math::Vector3;

void TrailRenderer::Reflect(core::Fields<TrailRenderer>& f) {
    f.Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("material", &TrailRenderer::materialRef);
}

void TrailRenderer::Clear() {
    head_ = count_ = 0;
}

void TrailRenderer::OnEnable() {
    transform_ = &transform();
    gameObject().scene().CallPostUpdateDirectly(
        this, [](core::Component& c) { static_cast<TrailRenderer&>(c).Step(); });
    Clear();
    wasEmitting_ = emitting;
    liveSlot_ = static_cast<int>(live_.size());
    live_.push_back(this);
}

void TrailRenderer::OnDisable() {
    if (liveSlot_ >= 0) {
        live_[static_cast<size_t>(liveSlot_)] = nullptr;
        liveSlot_ = -1;
        // With five slots, the third hole triggers the packing (6 > 5), the second does not.
        if (++holes_ * 2 > live_.size()) CloseHoles();
    }
    Clear();
}

const std::vector<TrailRenderer*>& TrailRenderer::All() {
    // Packing here keeps null entries from the caller. The caller gets the list itself, so
    // enabling or disabling a trail while walking it changes what is being walked.
    if (holes_ > 0) CloseHoles();
    return live_;
}

void TrailRenderer::CloseHoles() {
    std::erase(live_, nullptr);
    // Erasing shifts later trails down; without new slot numbers OnDisable would blank another
    // trail's entry.
    for (size_t i = 0; i < live_.size(); ++i) live_[i]->liveSlot_ = static_cast<int>(i);
    holes_ = 0;
}

void TrailRenderer::PostUpdate() {
    Step();
}

void TrailRenderer::Step() {
    float now = core::Time::time();
    if (head_ < count_ && now - headBorn_ > time) {
        ++head_;
        while (head_ < count_ && now - points_[head_].born > time) ++head_;
        if (head_ < count_) headBorn_ = points_[head_].born;
    }
    if (head_ == count_) {
        Clear();
    } else if (head_ >= 16 && head_ * 2 >= count_) {
        // Expired points are squeezed out only once they fill at least half of the used range, so
        // no more points are copied than were dropped: head 16 of count 30 moves 14.
        std::copy(points_.get() + head_, points_.get() + count_, points_.get());
        count_ -= head_;
        head_ = 0;
    }
    bool startSegment = emitting && !wasEmitting_;
    wasEmitting_ = emitting;
    if (!emitting) return;
    Vector3 p = transform_->position();
    if (startSegment || head_ == count_) {
        // While an older segment is still alive its first point remains the head, so the stored
        // birth must not be overwritten.
        if (head_ == count_) headBorn_ = now;
        Append(p, now, true);
        return;
    }
    Point& last = points_[count_ - 1];
    if (Vector3::Distance(last.position, p) >= minVertexDistance) {
        Append(p, now, false);
    } else if (count_ - head_ >= 2 && !last.segmentStart) {
        // The newest point follows the object, which keeps the strip attached to it. Requiring two
        // live points means this one is not the head, so headBorn_ stays right.
        last.position = p, last.born = now;
    }
}

void TrailRenderer::Append(Vector3 p, float born, bool segmentStart) {
    if (count_ == capacity_) {
        capacity_ = std::max<uint32_t>(8, capacity_ * 2);
        auto grown = std::make_unique<Point[]>(capacity_);
        std::copy(points_.get(), points_.get() + count_, grown.get());
        points_ = std::move(grown);
    }
    points_[count_++] = {p, born, segmentStart};
}

void TrailRenderer::BuildVertices(Vector3 cameraPos, std::vector<SpriteVertex>& verts,
                                  std::vector<uint32_t>& idx) const {
    const Point* points = points_.get() + head_;
    const size_t n = count_ - head_;
    if (n < 2 || time <= 0) return;
    float now = core::Time::time();
    Color tint = materialRef ? materialRef->color() : Color::white();
    size_t runStart = 0;
    // i runs up to n itself so that the last run is closed too. A run of a single point draws
    // nothing.
    for (size_t i = 0; i <= n; ++i) {
        if (i < n && (i == runStart || !points[i].segmentStart)) continue;
        // points [runStart, i) form one segment
        if (i - runStart >= 2) {
            auto base = static_cast<uint32_t>(verts.size());
            for (size_t k = runStart; k < i; ++k) {
                const Point& pt = points[k];
                Vector3 tangent =
                    k + 1 < i ? points[k + 1].position - pt.position : pt.position - points[k - 1].position;
                Vector3 toCam = cameraPos - pt.position;
                Vector3 side = Vector3::Cross(tangent, toCam);
                // The cross product vanishes where the trail runs straight at the camera or two
                // points coincide, and could not be normalized.
                side = side.Magnitude() > 1e-6f ? side.Normalized() : Vector3::up();
                float age = std::clamp((now - pt.born) / time, 0.0f, 1.0f);  // 0 at the head
                // With the default time and widths, a point 0.25 seconds old has age 0.5 and width
                // 0.125.
                float w = startWidth + (endWidth - startWidth) * age;
                Color c = Color::LerpUnclamped(startColor, endColor, age) * tint;
                float u = static_cast<float>(k - runStart) / static_cast<float>(i - runStart - 1);
                verts.push_back({pt.position + side * (w * 0.5f), {u, 0}, c});
                verts.push_back({pt.position - side * (w * 0.5f), {u, 1}, c});
            }
            for (size_t k = 0; k + 1 < i - runStart; ++k) {
                auto a = base + static_cast<uint32_t>(k * 2);
                // Each point gave two vertices, so neighbouring quads share an edge: from base 0
                // the first quad is 0, 1, 2 and 1, 3, 2, and the next one starts at 2.
                idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
            }
        }
        runStart = i;
    }
}

}  // namespace pw::engine::render
