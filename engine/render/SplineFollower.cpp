/*
 * Turns a fraction of a curve's length into a pose and advances that fraction with time. Point
 * gives the raw curve, Rebuild measures it into a table of cumulative lengths, and ParamAt reads
 * that table backwards, so progress stays even along the path however unevenly the points are
 * spaced. Update, SetPercent and Restart change percent_ and then go through ApplyPose, which
 * writes the transform. A registry of constructed followers lets PoseHidden reach those whose
 * objects are inactive.
 */
#include "engine/render/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace pw::engine::render {

using math::Quaternion;
using math::Vector3;

namespace {
std::vector<SplineFollower*>& Registry() {
    static std::vector<SplineFollower*> all;
    return all;
}
}  // namespace

SplineFollower::SplineFollower() {
    Registry().push_back(this);
}
SplineFollower::~SplineFollower() {
    std::erase(Registry(), this);
}

void SplineFollower::Reflect(core::Fields<SplineFollower>& f) {
    f.Field("points", &SplineFollower::points)
        .Field("closed", &SplineFollower::closed)
        .Field("space", &SplineFollower::space)
        .Field("followSpeed", &SplineFollower::followSpeed)
        .Field("startPercent", &SplineFollower::startPercent)
        .Field("wrapMode", &SplineFollower::wrapMode)
        .Field("faceDirection", &SplineFollower::faceDirection)
        .Field("follow", &SplineFollower::follow);
}

void SplineFollower::Rebuild() const {
    // The empty check matters for a follower with no points: its cache already equals `points`,
    // yet length() reads table_.back(), so the table still needs its first 0.
    if (cachePoints_ == points && cacheClosed_ == closed && !table_.empty()) return;
    cachePoints_ = points;
    cacheClosed_ = closed;
    table_.clear();
    int segs = points.size() < 2 ? 0 : static_cast<int>(closed ? points.size() : points.size() - 1);
    table_.push_back(0);
    Vector3 prev = Point(0);
    for (int i = 1; i <= segs * kStepsPerSegment; ++i) {
        Vector3 p = Point(static_cast<float>(i) / kStepsPerSegment);
        table_.push_back(table_.back() + Vector3::Distance(prev, p));
        prev = p;
    }
}

Vector3 SplineFollower::Point(float t) const {
    size_t n = points.size();
    if (n == 0) return {};
    if (n == 1) return points[0];
    int segs = static_cast<int>(closed ? n : n - 1);
    t = std::clamp(t, 0.0f, static_cast<float>(segs));
    // At the end of the path t equals segs; holding i at segs - 1 makes u 1, which lands on the
    // last point. Elsewhere t = 2.25 gives i = 2 and u = 0.25.
    int i = std::min(static_cast<int>(std::floor(t)), segs - 1);
    float u = t - static_cast<float>(i);
    auto at = [&](int k) -> Vector3 {
        if (closed)
            return points[static_cast<size_t>(((k % static_cast<int>(n)) + static_cast<int>(n)) %
                                              static_cast<int>(n))];
        // An open path has no neighbour beyond its ends, so one is mirrored: for points at 0 and 1
        // the outer ones become -1 and 2, and the curve is a straight line.
        if (k < 0) return points[0] * 2.0f - points[1];
        if (k >= static_cast<int>(n)) return points[n - 1] * 2.0f - points[n - 2];
        return points[static_cast<size_t>(k)];
    };
    Vector3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

float SplineFollower::length() const {
    Rebuild();
    return table_.back();
}

float SplineFollower::ParamAt(float distance) const {
    Rebuild();
    if (table_.size() < 2) return 0;
    distance = std::clamp(distance, 0.0f, table_.back());
    auto it = std::lower_bound(table_.begin(), table_.end(), distance);
    // Distance 0 finds entry 0, which has nothing before it, hence the minimum of 1. With k = 25
    // and a distance halfway between entries 24 and 25, the result is 24.5 / 24, just into the
    // second segment.
    size_t k = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - table_.begin()));
    float a = table_[k - 1], b = table_[k];
    float frac = b > a ? (distance - a) / (b - a) : 0;
    return (static_cast<float>(k - 1) + frac) / kStepsPerSegment;
}

Vector3 SplineFollower::Evaluate(float p) const {
    return Point(ParamAt(std::clamp(p, 0.0f, 1.0f) * length()));
}

Vector3 SplineFollower::EvaluateDirection(float p) const {
    float len = length();
    if (len <= 0) return Vector3::forward();
    float d = std::clamp(p, 0.0f, 1.0f) * len;
    // The slope is taken across a short stretch on both sides of d: 0.05 units, or 1% of a path
    // shorter than 5. At the ends the clamps leave a one-sided stretch.
    float e = std::min(0.05f, len * 0.01f);
    Vector3 a = Point(ParamAt(std::max(0.0f, d - e))), b = Point(ParamAt(std::min(len, d + e)));
    Vector3 dir = b - a;
    return dir.Magnitude() > 1e-6f ? dir.Normalized() : Vector3::forward();
}

void SplineFollower::SetPercent(float p) {
    percent_ = std::clamp(p, 0.0f, 1.0f);
    ApplyPose();
}

void SplineFollower::ApplyPose() {
    if (points.empty()) return;
    Vector3 pos = Evaluate(percent_);
    Vector3 dir = EvaluateDirection(percent_) * static_cast<float>(direction_);
    core::Transform& t = transform();
    if (space == SplineSpace::Local && t.parent()) {
        t.SetLocalPosition(pos);
        // The direction is in the parent's space here, so the parent turns it first; direction_
        // has already reversed it for a way back.
        if (faceDirection) t.SetRotation(Quaternion::LookRotation(t.parent()->TransformDirection(dir)));
    } else {
        t.SetPosition(pos);
        if (faceDirection) t.SetRotation(Quaternion::LookRotation(dir));
    }
}

void SplineFollower::Restart() {
    percent_ = std::clamp(startPercent, 0.0f, 1.0f);
    direction_ = 1;
    reachedEnd_ = false;
    ApplyPose();
}

void SplineFollower::OnEnable() {
    // Progress survives disabling and enabling, unless PoseHidden has cleared started_ in between.
    if (!started_) {
        started_ = true;
        Restart();
    }
}

void SplineFollower::Update() {
    if (!follow || points.size() < 2) return;
    float len = length();
    if (len <= 0 || followSpeed == 0) return;
    float step = followSpeed * core::Time::deltaTime() / len * static_cast<float>(direction_);
    float p = percent_ + step;
    // Loop takes 1.03 to 0.03 and -0.02 to 0.98; PingPong takes 1.03 to 0.97 and reverses. Stop's
    // reachedEnd_ stays set until Restart.
    if (p > 1 || p < 0) {
        switch (wrapMode) {
            case SplineWrap::Stop:
                p = std::clamp(p, 0.0f, 1.0f);
                reachedEnd_ = true;
                break;
            case SplineWrap::Loop:
                p = p - std::floor(p);
                break;
            case SplineWrap::PingPong:
                p = p > 1 ? 2 - p : -p;
                direction_ = -direction_;
                break;
        }
    }
    percent_ = p;
    ApplyPose();
}

void SplineFollower::PoseHidden() {
    for (SplineFollower* f : Registry()) {
        if (!f->IsAlive() || f->gameObject().activeInHierarchy()) continue;
        f->started_ = false;
        f->Restart();
    }
}

}  // namespace pw::engine::render
