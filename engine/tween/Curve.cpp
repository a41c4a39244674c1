/*
 * Evaluates a curve through keyframes by cubic Hermite interpolation. The constructor and both
 * AddKey forms keep keys_ sorted by time, which the binary searches in AddKey and Evaluate depend
 * on. Tangents are slopes in value per unit of time, either given by the caller or worked out from
 * neighbouring keys by SmoothTangents.
 */
#include "engine/tween/Curve.h"

#include <algorithm>

namespace pw::engine::tween {

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // The stable sort keeps keys of equal time in the order given, so two such keys make a step:
    // inside the curve, the later one holds from that time on.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void Curve::AddKey(Keyframe key) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time)
        *it = key;
    else
        keys_.insert(it, key);
}

void Curve::AddKey(float time, float value) {
    AddKey(Keyframe{time, value, 0, 0});
    auto it = std::find_if(keys_.begin(), keys_.end(), [&](const Keyframe& k) { return k.time == time; });
    size_t i = static_cast<size_t>(it - keys_.begin());
    // The new key changes the slope its neighbours should have, so both are recomputed as well,
    // which overwrites tangents they were given by hand.
    SmoothTangents(i);
    if (i > 0) SmoothTangents(i - 1);
    if (i + 1 < keys_.size()) SmoothTangents(i + 1);
}

void Curve::SmoothTangents(size_t i) {
    const Keyframe* prev = i > 0 ? &keys_[i - 1] : nullptr;
    const Keyframe* next = i + 1 < keys_.size() ? &keys_[i + 1] : nullptr;
    float slope = 0.0f;
    // An inner key takes the slope between its neighbours: (0, 0), (1, 3), (2, 4) give the middle
    // key 4 / 2 = 2. An end key uses its one neighbour, and a lone key stays flat.
    if (prev && next && next->time != prev->time)
        slope = (next->value - prev->value) / (next->time - prev->time);
    else if (next && next->time != keys_[i].time)
        slope = (next->value - keys_[i].value) / (next->time - keys_[i].time);
    else if (prev && keys_[i].time != prev->time)
        slope = (keys_[i].value - prev->value) / (keys_[i].time - prev->time);
    keys_[i].inTangent = keys_[i].outTangent = slope;
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Time lies strictly between the first and last key here, so the search finds a key that has
    // another before it.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    float u = (time - a.time) / dt;
    float u2 = u * u, u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    // Tangents are scaled by dt because u runs from 0 to 1 whatever the segment's length.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace pw::engine::tween
