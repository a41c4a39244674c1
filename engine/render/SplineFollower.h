// Moves its object along a Catmull-Rom spline through `points` at `followSpeed` units per second.
// Points are in the parent's space (`World` makes them world positions). The follower starts at
// `startPercent` of the path (0..1), faces along the path when `faceDirection` is set, and at the
// end stops, loops or bounces (`wrapMode`). While its object is hidden it holds its start pose, so
// whoever lines something up with it before it is shown sees where it will set off from.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace pw::engine::render {

enum class SplineWrap { Stop = 0, Loop = 1, PingPong = 2 };
enum class SplineSpace { Local = 0, World = 1 };

class SplineFollower : public core::Component {
public:
    SplineFollower();
    ~SplineFollower() override;

    std::vector<math::Vector3> points;
    bool closed = false;  // the path runs from the last point back to the first
    SplineSpace space = SplineSpace::Local;
    float followSpeed = 0.0f;
    float startPercent = 0.0f;
    SplineWrap wrapMode = SplineWrap::Stop;
    bool faceDirection = true;
    bool follow = true;

    static void Reflect(core::Fields<SplineFollower>& f);

    // Point on the path at `percent` (0..1 of its length), in the follower's space.
    math::Vector3 Evaluate(float percent) const;
    math::Vector3 EvaluateDirection(float percent) const;
    float length() const;
    float percent() const { return percent_; }
    void SetPercent(float p);
    bool reachedEnd() const { return reachedEnd_; }
    // Puts the object at the start pose and the progress back to the start.
    void Restart();

    void OnEnable() override;
    void Update() override;

    // Every hidden follower snaps to its start pose (the renderer calls this once a frame).
    static void PoseHidden();

private:
    void Rebuild() const;
    float ParamAt(float distance) const;  // segment parameter for a distance along the path
    math::Vector3 Point(float t) const;   // t in [0, segments]
    void ApplyPose();

    float percent_ = 0;
    int direction_ = 1;
    bool reachedEnd_ = false;
    bool started_ = false;
    mutable std::vector<math::Vector3> cachePoints_;
    mutable bool cacheClosed_ = false;
    mutable std::vector<float> table_;  // cumulative length at fine steps
    static constexpr int kStepsPerSegment = 24;
};

}  // namespace pw::engine::render

PW_ENUM_NAMES(pw::engine::render::SplineWrap, {"Stop", 0}, {"Loop", 1}, {"PingPong", 2})
PW_ENUM_NAMES(pw::engine::render::SplineSpace, {"Local", 0}, {"World", 1})
