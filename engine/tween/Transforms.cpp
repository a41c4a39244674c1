/*
 * Builds tweens that move, turn, scale, punch, shake or hop a Transform. Whole-property tweens go
 * through MemberTween, while single-axis ones use a getter and setter pair. Punches and shakes
 * first build a list of offsets that Offset plays back on top of a start value, and jumps add an
 * arc to a straight line in Hop. The lambdas hold the Transform by reference, so it must stay
 * alive for as long as the tween may call them.
 */
#include "engine/tween/Transforms.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/tween/TweenRecord.h"

namespace pw::engine::tween::Transforms {

namespace {

// Names the Transform as the tween's target, which the tween cannot learn from lambdas or a
// progress function.
Tween Bind(Tween t, Transform& tr) {
    return t.SetTarget(&tr);
}

// Offsets along a path of keys at even times, joined by straight lines; ends at the last key.
Vector3 AlongKeys(const std::vector<Vector3>& keys, float p) {
    if (keys.empty()) return {};
    if (keys.size() == 1) return keys[0];
    // With 4 keys, p = 0.5 gives x = 1.5, so i = 1 and f = 0.5: halfway between keys 1 and 2. The
    // clamp holds a p outside 0 to 1 on the first or last key.
    float x = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    // At p = 1, x is the last index; stopping i one short keeps keys[i + 1] in range and gives f =
    // 1, which is exactly the last key.
    size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
    float f = x - static_cast<float>(i);
    return keys[i] * (1.0f - f) + keys[i + 1] * f;
}

// Punch: out to `punch`, then back and forth past the start with shrinking swings, then home.
std::vector<Vector3> PunchKeys(Vector3 punch, int vibrato, float elasticity) {
    int swings = std::max(1, vibrato);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<Vector3> keys;
    keys.push_back({});
    for (int i = 0; i < swings; ++i) {
        // For vibrato 4 and elasticity 0.5 the factors are 1, -0.375, 0.5 and -0.125, with a zero
        // key before and after. Elasticity 0 turns the backward swings into returns to the start.
        float decay = 1.0f - static_cast<float>(i) / static_cast<float>(swings);
        float side = i % 2 == 0 ? 1.0f : -elasticity;
        keys.push_back(punch * (decay * side));
    }
    keys.push_back({});
    return keys;
}

// Shake: `count` jumps, each roughly opposite the last (varied by up to `randomness` degrees),
// scaled per axis by `strength`, fading when asked, ending at the start.
std::vector<Vector3> ShakeKeys(float duration, Vector3 strength, int vibrato, float randomness,
                               bool fadeOut) {
    // Vibrato is in jumps per second here: 10 over 0.5 seconds gives 5 jumps. There are at least
    // 2, even for a zero or negative duration.
    int count = std::max(2, static_cast<int>(std::lround(std::max(1, vibrato) * std::max(0.0f, duration))));
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    Vector3 dir = Quaternion::Euler(core::Random::Range(0.0f, 360.0f), core::Random::Range(0.0f, 360.0f), 0) *
                  Vector3::forward();
    std::vector<Vector3> keys;
    keys.push_back({});
    for (int i = 0; i < count; ++i) {
        // With 5 jumps the fade runs 1, 0.8, 0.6, 0.4, 0.2, and the closing zero key finishes it.
        float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
        // The cross product gives an axis at right angles to dir, so the turn tilts the reversed
        // direction by the full angle.
        Vector3 axis =
            Vector3::Cross(dir, Vector3{core::Random::Range(-1.0f, 1.0f), core::Random::Range(-1.0f, 1.0f),
                                        core::Random::Range(-1.0f, 1.0f)});
        float turn = core::Random::Range(-randomness, randomness);
        // When the random vector is almost parallel to dir the axis is too short to turn about, so
        // the direction is simply reversed. A randomness of 0 has the same effect and shakes along
        // one line.
        dir = axis.SqrMagnitude() > 1e-8f ? Quaternion::AngleAxis(turn, axis) * -dir : -dir;
        // Strength and fade go into the key only; dir itself keeps its length for the next jump.
        keys.push_back(Vector3::Scale(dir, strength) * fade);
    }
    keys.push_back({});
    return keys;
}

// A progress tween that offsets a Vector3 property from its start value along `keys`.
template <class Get, class Set>
Tween Offset(Transform& tr, float duration, Get get, Set set, std::shared_ptr<std::vector<Vector3>> keys) {
    // Shared because two separate lambdas need it: the last one stores the start value and the
    // progress function reads it.
    auto start = std::make_shared<Vector3>();
    // Sets start plus offset rather than adding to the current value, so steps do not pile up and
    // the closing zero key restores the start exactly. Anything else written to the same property
    // meanwhile is overwritten.
    Tween t = Tween::Progress(
        duration, [start, keys, set](float p) { set(*start + AlongKeys(*keys, p)); },
        [start, get] { *start = get(); });
    return Bind(t, tr);
}

}  // namespace

Tween Move(Transform& t, Vector3 end, float duration) {
    return MemberTween(t, TransformMember::Position, end, duration);
}

Tween MoveX(Transform& t, float end, float duration) {
    return Bind(Tween::To([&t] { return t.position().x; },
                          [&t](float v) {
                              // Reads the whole position again at each step and replaces one axis,
                              // so changes made to y and z by other tweens are kept. The other
                              // single-axis tweens work the same way.
                              Vector3 p = t.position();
                              p.x = v;
                              t.SetPosition(p);
                          },
                          end, duration),
                t);
}

Tween MoveY(Transform& t, float end, float duration) {
    return Bind(Tween::To([&t] { return t.position().y; },
                          [&t](float v) {
                              Vector3 p = t.position();
                              p.y = v;
                              t.SetPosition(p);
                          },
                          end, duration),
                t);
}

Tween MoveZ(Transform& t, float end, float duration) {
    return Bind(Tween::To([&t] { return t.position().z; },
                          [&t](float v) {
                              Vector3 p = t.position();
                              p.z = v;
                              t.SetPosition(p);
                          },
                          end, duration),
                t);
}

Tween LocalMove(Transform& t, Vector3 end, float duration) {
    return MemberTween(t, TransformMember::LocalPosition, end, duration);
}

Tween LocalMoveX(Transform& t, float end, float duration) {
    // Works on the position relative to the parent, so the tween stays right while the parent
    // itself moves.
    return Bind(Tween::To([&t] { return t.localPosition().x; },
                          [&t](float v) {
                              Vector3 p = t.localPosition();
                              p.x = v;
                              t.SetLocalPosition(p);
                          },
                          end, duration),
                t);
}

Tween LocalMoveY(Transform& t, float end, float duration) {
    return Bind(Tween::To([&t] { return t.localPosition().y; },
                          [&t](float v) {
                              Vector3 p = t.localPosition();
                              p.y = v;
                              t.SetLocalPosition(p);
                          },
                          end, duration),
                t);
}

Tween LocalMoveZ(Transform& t, float end, float duration) {
    return Bind(Tween::To([&t] { return t.localPosition().z; },
                          [&t](float v) {
                              Vector3 p = t.localPosition();
                              p.z = v;
                              t.SetLocalPosition(p);
                          },
                          end, duration),
                t);
}

Tween Rotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
    // FastBeyond360 passes the angles on as they are, so an end of 720 degrees keeps its full
    // turns. The other path makes a quaternion, in which 370 and 10 degrees are the same
    // orientation.
    if (mode == RotateMode::FastBeyond360) return MemberTween(t, TransformMember::Euler, endEuler, duration);
    return Rotate(t, Quaternion::Euler(endEuler), duration);
}

Tween Rotate(Transform& t, Quaternion end, float duration) {
    return MemberTween(t, TransformMember::Rotation, end, duration);
}

Tween LocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
    // The same choice as in Rotate, on the rotation relative to the parent.
    if (mode == RotateMode::FastBeyond360)
        return MemberTween(t, TransformMember::LocalEuler, endEuler, duration);
    return LocalRotate(t, Quaternion::Euler(endEuler), duration);
}

Tween LocalRotate(Transform& t, Quaternion end, float duration) {
    return MemberTween(t, TransformMember::LocalRotation, end, duration);
}

Tween Scale(Transform& t, Vector3 end, float duration) {
    return MemberTween(t, TransformMember::LocalScale, end, duration);
}

Tween Scale(Transform& t, float end, float duration) {
    // All three axes get the same end, so a Transform scaled unevenly ends up even.
    return Scale(t, Vector3{end, end, end}, duration);
}

Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    // Punches the local position, so the swing follows a parent that moves during it.
    return Offset(
        t, duration, [&t] { return t.localPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); },
        std::make_shared<std::vector<Vector3>>(PunchKeys(punch, vibrato, elasticity)));
}

Tween PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    // The punch is added to the Euler angles axis by axis, in degrees, and not combined as a
    // rotation.
    return Offset(
        t, duration, [&t] { return t.localEulerAngles(); }, [&t](Vector3 e) { t.SetLocalEulerAngles(e); },
        std::make_shared<std::vector<Vector3>>(PunchKeys(punch, vibrato, elasticity)));
}

Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    // The punch is added, not multiplied: a scale of 2 with a punch of 0.5 swings out to 2.5.
    return Offset(
        t, duration, [&t] { return t.localScale(); }, [&t](Vector3 s) { t.SetLocalScale(s); },
        std::make_shared<std::vector<Vector3>>(PunchKeys(punch, vibrato, elasticity)));
}

Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    // Duration is used twice, for the tween's length and for the number of jumps. The random path
    // is drawn in this call, so the finished tween keeps one fixed path.
    return Offset(
        t, duration, [&t] { return t.localPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); },
        std::make_shared<std::vector<Vector3>>(ShakeKeys(duration, strength, vibrato, randomness, fadeOut)));
}

Tween ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    // Strength is the largest offset per axis in degrees, added to the Euler angles.
    return Offset(
        t, duration, [&t] { return t.localEulerAngles(); }, [&t](Vector3 e) { t.SetLocalEulerAngles(e); },
        std::make_shared<std::vector<Vector3>>(ShakeKeys(duration, strength, vibrato, randomness, fadeOut)));
}

Tween ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                 bool fadeOut) {
    // Strength is in units of scale, so one larger than the start scale can push an axis below
    // zero for a moment.
    return Offset(
        t, duration, [&t] { return t.localScale(); }, [&t](Vector3 s) { t.SetLocalScale(s); },
        std::make_shared<std::vector<Vector3>>(ShakeKeys(duration, strength, vibrato, randomness, fadeOut)));
}

namespace {

// Moves in a straight line from the start value to `end` and adds numJumps equal arcs to y. Get
// and Set choose between world and local position, and the start is shared between the two lambdas
// as in Offset.
template <class Get, class Set>
Tween Hop(Transform& tr, Vector3 end, float jumpPower, int numJumps, float duration, Get get, Set set) {
    auto start = std::make_shared<Vector3>();
    // Zero or a negative count still makes one hop.
    const float jumps = static_cast<float>(std::max(1, numJumps));
    Tween t = Tween::Progress(
        duration,
        [start, end, jumpPower, jumps, set](float p) {
            Vector3 line = *start * (1.0f - p) + end * p;  // exact at both ends
            // The fraction within the current hop: with 2 jumps, p = 0.25 gives 0.5, the top of
            // the first, and p = 0.5 gives 0, the landing between them.
            float f = p * jumps - std::floor(p * jumps);
            // Without this, a p beyond 1 would begin another hop past the end.
            if (p >= 1.0f) f = 0.0f;
            // 4 * f * (1 - f) peaks at 1 for f = 0.5, so jumpPower is the height above the line,
            // not above the start: rising from y 0 to 2 with power 3, a single jump is at 1 + 3 =
            // 4 halfway.
            line.y += jumpPower * 4.0f * f * (1.0f - f);
            set(line);
        },
        [start, get] { *start = get(); });
    // Progress drives both the line and the arcs, so a curved ease would make the hops differ in
    // length of time.
    t.SetEase(Ease::Linear);
    return Bind(t, tr);
}

}  // namespace

Tween Jump(Transform& t, Vector3 end, float jumpPower, int numJumps, float duration) {
    return Hop(
        t, end, jumpPower, numJumps, duration, [&t] { return t.position(); },
        [&t](Vector3 v) { t.SetPosition(v); });
}

Tween LocalJump(Transform& t, Vector3 end, float jumpPower, int numJumps, float duration) {
    // The arc rises along the parent's y axis here, while Jump uses the world's.
    return Hop(
        t, end, jumpPower, numJumps, duration, [&t] { return t.localPosition(); },
        [&t](Vector3 v) { t.SetLocalPosition(v); });
}

}  // namespace pw::engine::tween::Transforms
