// An animation curve setting of a widget: keyframes over 0..1 as an editor authors them, in data
// {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, ...]}.
#pragma once
#include <vector>

#include "engine/core/Types.h"
#include "engine/tween/Curve.h"

namespace Tandrel::UI::Widgets {

// Two plain records hold a curve as editable data and convert it to and from the engine's Curve.
// The Reflect functions bind each data key to its member, so renaming a string there changes the
// data format, while renaming a member does not.
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    static void Reflect(pw::engine::core::Fields<CurveKey>& f) {
        f.Field("time", &CurveKey::time)
            .Field("value", &CurveKey::value)
            .Field("inTangent", &CurveKey::inTangent)
            .Field("outTangent", &CurveKey::outTangent);
    }
};

struct WidgetCurve {
    std::vector<CurveKey> keys;

    WidgetCurve() = default;
    explicit WidgetCurve(const pw::engine::tween::Curve& c) {
        for (const auto& k : c.keys()) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    }
    // Builds a fresh engine Curve from the keys on each call, so edits to keys show at the next
    // call, at the cost of copying them all.
    float Evaluate(float t) const {
        std::vector<pw::engine::tween::Keyframe> frames;
        frames.reserve(keys.size());
        for (const CurveKey& k : keys) frames.push_back({k.time, k.value, k.inTangent, k.outTangent});
        return pw::engine::tween::Curve(std::move(frames)).Evaluate(t);
    }
    static void Reflect(pw::engine::core::Fields<WidgetCurve>& f) { f.Field("keys", &WidgetCurve::keys); }
};

}  // namespace Tandrel::UI::Widgets
