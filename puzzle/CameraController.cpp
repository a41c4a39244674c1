/*
 * Turns the camera towards its target a little each frame while sliding it sideways, which
 * together make an orbit.
 */
#include "puzzle/CameraController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

using namespace pw::engine;
using math::Quaternion;
using math::Vector3;

void CameraController::Update() {
    if (!turn) return;
    core::Transform* t = target.get();
    if (!t) return;
    Vector3 flat = t->position() - transform().position();
    flat.y = 0;
    // Directly above or below the target no horizontal heading exists, so the frame is skipped.
    if (flat.SqrMagnitude() < 1e-8f) return;
    Quaternion look = Quaternion::LookRotation(flat);
    Quaternion current = transform().rotation();
    Quaternion q(current.x, look.y, look.z, look.w);
    // Mixing components of two rotations gives a non-unit quaternion; normalise it before use.
    q = q.Normalized();
    float dt = core::Time::deltaTime();
    // At 60 fps the factor is about 0.083 per frame.
    transform().SetRotation(Quaternion::Slerp(current, q, 5.0f * dt));
    transform().Translate(Vector3::right() * (5.0f * dt), core::Space::Self);
}
