// A custom easing curve made of keyframes (time, value, in and out tangents) joined by cubic Hermite
// segments, as an editor would author one. Usable wherever a tween takes an ease.
#pragma once
#include <cstddef>
#include <vector>

namespace pw::engine::tween {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);
    // Straight line through (t0, v0) and (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: a smooth start and stop.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

    // Inserts a key keeping keys sorted by time; a key at an existing time replaces it.
    void AddKey(Keyframe key);
    void AddKey(float time, float value);  // tangents follow the neighbours (smooth)
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

    // Value at `time`; before the first key the first value, after the last key the last value,
    // and 0 when there are no keys.
    float Evaluate(float time) const;
    float operator()(float time) const { return Evaluate(time); }

private:
    void SmoothTangents(std::size_t i);
    std::vector<Keyframe> keys_;
};

}  // namespace pw::engine::tween
