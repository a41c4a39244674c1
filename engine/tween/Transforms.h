// Tween shortcuts for transforms: move, rotate and scale (world or local), punches, shakes and jumps.
// Each binds the tween to the transform (SetTarget), so it dies with it.
#pragma once
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace pw::engine::tween {

enum class RotateMode {
    Fast,           // shortest arc to the end rotation
    FastBeyond360,  // per-axis Euler angles, so 0 -> 720 spins twice
};

namespace Transforms {

using core::Transform;

Tween Move(Transform& t, Vector3 end, float duration);
Tween MoveX(Transform& t, float end, float duration);
Tween MoveY(Transform& t, float end, float duration);
Tween MoveZ(Transform& t, float end, float duration);
Tween LocalMove(Transform& t, Vector3 end, float duration);
Tween LocalMoveX(Transform& t, float end, float duration);
Tween LocalMoveY(Transform& t, float end, float duration);
Tween LocalMoveZ(Transform& t, float end, float duration);

Tween Rotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween Rotate(Transform& t, Quaternion end, float duration);
Tween LocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& t, Quaternion end, float duration);

Tween Scale(Transform& t, Vector3 end, float duration);
Tween Scale(Transform& t, float end, float duration);

// Punches swing away by `punch` and back, `vibrato` times, ending where they started. `elasticity`
// (0..1) is how far each swing goes back past the start.
Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

// Shakes jitter by up to `strength` per axis, `vibrato` times per second, in directions varied by up to
// `randomness` degrees, ending where they started; `fadeOut` shrinks the shake towards the end.
Tween ShakePosition(Transform& t, float duration, Vector3 strength = {1, 1, 1}, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, Vector3 strength = {90, 90, 90}, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, Vector3 strength = {1, 1, 1}, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);

// Moves to `end` (world) while hopping `numJumps` times up to `jumpPower` above the straight line.
Tween Jump(Transform& t, Vector3 end, float jumpPower, int numJumps, float duration);
Tween LocalJump(Transform& t, Vector3 end, float jumpPower, int numJumps, float duration);

}  // namespace Transforms
}  // namespace pw::engine::tween
