/*
 * Builds a showcase from primitives, lights and effects, and keeps it alive only while no outside
 * camera exists. Sync looks through the cameras and then builds the showcase, destroys it or
 * leaves things as they are. Build places its objects under one root, through Part for the simple
 * meshes. That single root is what lets Sync remove the showcase in one call and tell its camera
 * from others by ancestry.
 */
#include "engine/render/DemoScene.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SplineFollower.h"
#include "engine/render/TrailRenderer.h"

namespace pw::engine::render {

using math::Color;
using math::Quaternion;
using math::Vector3;

namespace {

// Position and angles are relative to the parent. Each part gets its own material, so changing the
// colour of one leaves the others alone. With an outline of 0 the outline properties are not set.
core::GameObject* Part(core::Scene& scene, core::Transform* parent, const char* name, const MeshShape& shape,
                       Vector3 pos, Color color, float outline = 0.0f, Vector3 euler = {}) {
    core::GameObject* go = scene.CreateGameObject(name, parent);
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalEulerAngles(euler);
    go->AddComponent<MeshFilter>()->SetShape(shape);
    auto* r = go->AddComponent<MeshRenderer>();
    auto m = std::make_shared<Material>("Lit");
    m->SetColor("_Color", color);
    if (outline > 0) {
        m->SetFloat("_OutlineWidth", outline);
        m->SetColor("_OutlineColor", Color(0.10f, 0.08f, 0.16f, 1));
    }
    r->SetSharedMaterial(m);
    return go;
}

}  // namespace

core::GameObject* DemoScene::Build(core::Scene& scene) {
    core::GameObject* root = scene.CreateGameObject("RenderDemo");
    core::Transform* rt = &root->transform();

    core::GameObject* camGo = scene.CreateGameObject("DemoCamera", rt);
    camGo->transform().SetPosition({0, 6.5f, -11.5f});
    // Has to follow SetPosition, since the direction is worked out from where the camera stands.
    camGo->transform().LookAt({0, 0.9f, 0.5f});
    auto* cam = camGo->AddComponent<core::Camera>();
    cam->fieldOfView = 50;
    cam->farClipPlane = 200;

    core::GameObject* sunGo = scene.CreateGameObject("DemoSun", rt);
    sunGo->transform().SetEulerAngles({50, -35, 0});
    auto* sun = sunGo->AddComponent<Light>();
    sun->intensity = 1.05f;

    using S = PrimitiveShape;
    auto* ground =
        Part(scene, rt, "Ground", {S::Plane, {300, 1, 300}, 0, 8}, {0, 0, 0}, Color(0.47f, 0.74f, 0.42f));
    ground->GetComponent<MeshRenderer>()->castShadows = false;
    // The centre lies at half the 0.5 height, which puts the top at 0.5, where the turntable is
    // placed.
    Part(scene, rt, "Stand", {S::Cylinder, {5.2f, 0.5f, 5.2f}, 0, 48}, {0, 0.25f, 0},
         Color(0.98f, 0.93f, 0.85f), 0.006f);

    core::GameObject* turntable = scene.CreateGameObject("Turntable", rt);
    turntable->transform().SetLocalPosition({0, 0.5f, 0});
    // The animator below has no target set, so it moves the first child of the turntable. Spin
    // must therefore stay the first child, and the parts to be turned must hang under it.
    core::GameObject* spin = scene.CreateGameObject("Spin", &turntable->transform());
    auto* anim = turntable->AddComponent<Animator>();
    // At 0.06 turns per second the stand turns 21.6 degrees a second, a full turn in about 17
    // seconds. With loop on and duration 0 the clip does not end.
    anim->clips.push_back({"Turn", ClipKind::Turn, 0.06f, 1, true, 0});
    anim->defaultClip = "Turn";
    core::Transform* st = &spin->transform();
    Part(scene, st, "Box", {S::RoundedBox, {1.4f, 1.4f, 1.4f}, 0.18f, 5}, {-1.5f, 0.7f, 0.4f},
         Color(1.0f, 0.42f, 0.38f), 0.01f, {0, 25, 0});
    Part(scene, st, "Ball", {S::Sphere, {1.3f, 1.3f, 1.3f}, 0, 40}, {1.4f, 0.65f, 0.7f},
         Color(0.36f, 0.62f, 1.0f), 0.01f);
    Part(scene, st, "Cone", {S::Cone, {1.1f, 1.6f, 1.1f}, 0, 40}, {0.2f, 0.8f, -1.5f},
         Color(1.0f, 0.80f, 0.25f), 0.01f);
    Part(scene, st, "Ring", {S::Torus, {1.3f, 1, 1}, 0.17f, 48}, {0.1f, 1.8f, 1.4f},
         Color(0.70f, 0.45f, 0.95f), 0.008f, {70, 0, 0});
    Part(scene, st, "Pill", {S::Capsule, {0.6f, 1.6f, 0.6f}, 0, 32}, {-0.3f, 2.2f, 0.2f},
         Color(0.35f, 0.85f, 0.70f), 0.01f, {0, 0, 35});
    Part(scene, st, "Cube", {S::Box, {0.8f, 0.8f, 0.8f}}, {1.8f, 0.4f, -1.2f}, Color(0.98f, 0.55f, 0.80f),
         0.01f, {0, 40, 0});

    // Scenery: trees and rocks around the stand.
    for (int i = 0; i < 10; ++i) {
        // The angle runs from 9 to 171 degrees as i goes from 0 to 9. The sine stays positive, so
        // the trees stand on the far side of the stand and never between it and the camera.
        float a = math::kPi * (0.05f + 0.9f * static_cast<float>(i) / 9.0f);
        // The radius cycles through 7, 9.5 and 12, which staggers the trees in depth.
        float r = 7.0f + static_cast<float>(i % 3) * 2.5f;
        Vector3 p{std::cos(a) * r, 0, std::sin(a) * r + 1.5f};
        Part(scene, rt, "Trunk", {S::Cylinder, {0.3f, 1.0f, 0.3f}}, p + Vector3{0, 0.5f, 0},
             Color(0.55f, 0.38f, 0.25f));
        // A crown 2.4 high centred at 2.1 starts at 0.9, overlapping the top of the 1.0 high trunk
        // so that no gap shows.
        Part(scene, rt, "Crown", {S::Cone, {1.6f, 2.4f, 1.6f}, 0, 24}, p + Vector3{0, 2.1f, 0},
             Color(0.25f + 0.05f * static_cast<float>(i % 3), 0.62f, 0.36f), 0.006f);
    }
    for (int i = 0; i < 6; ++i) {
        // Steps of 1.1 radians from 1.0 to 6.5 spread the six rocks over most of a circle. That
        // circle is shifted by -1 in z, so the rock centres stay at least 3.2 from the middle,
        // clear of the stand.
        float a = static_cast<float>(i) * 1.1f + 1.0f;
        Part(scene, rt, "Rock", {S::RoundedBox, {0.9f, 0.5f, 0.7f}, 0.2f, 3},
             {std::cos(a) * 4.2f, 0.2f, std::sin(a) * 4.2f - 1.0f}, Color(0.72f, 0.72f, 0.78f), 0.0f,
             {0, static_cast<float>(i) * 40.0f, 0});
    }

    // A spark running a loop with a trail.
    core::GameObject* runner =
        Part(scene, rt, "Runner", {S::Sphere, {0.3f, 0.3f, 0.3f}, 0, 16}, {}, Color(1, 0.95f, 0.6f));
    // The runner's material was created for it alone in Part, so the glow does not spread to other
    // parts.
    runner->GetComponent<MeshRenderer>()->material()->SetColor("_EmissionColor", Color(0.6f, 0.5f, 0.2f));
    auto* follower = runner->AddComponent<SplineFollower>();
    follower->points = {
        {-3.2f, 1.2f, -1.8f}, {0, 2.6f, -3.2f}, {3.2f, 1.2f, -1.8f}, {3.0f, 2.0f, 2.5f}, {-3.0f, 2.4f, 2.5f}};
    // Joining the last point to the first lets the loop wrap without a jump.
    follower->closed = true;
    follower->wrapMode = SplineWrap::Loop;
    follower->followSpeed = 3.0f;
    auto* trail = runner->AddComponent<TrailRenderer>();
    trail->time = 0.8f;
    trail->startWidth = 0.28f;
    trail->startColor = Color(1.0f, 0.85f, 0.35f, 0.9f);
    // Zero alpha at the end fades the tail out instead of cutting it off.
    trail->endColor = Color(1.0f, 0.45f, 0.65f, 0.0f);

    // Confetti fountain.
    core::GameObject* fx = scene.CreateGameObject("Fountain", rt);
    fx->transform().SetLocalPosition({0, 3.0f, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // With a lifetime of 1.6 seconds, 40 particles a second level off at about 64 alive, apart
    // from the burst.
    ps->emissionRate = 40;
    ps->startSpeed = 4.5f;
    ps->startLifetime = 1.6f;
    ps->gravityModifier = 0.5f;
    ps->startSize = 0.28f;
    ps->shapeAngle = 30;
    ps->simulationSpace = SimulationSpace::World;
    ps->startColor = Color(1.0f, 0.55f, 0.75f, 1);
    ps->startColorAlt = Color(0.45f, 0.85f, 1.0f, 1);
    ps->bursts.push_back({0, 30});
    auto pm = std::make_shared<Material>("Particles");
    pm->blend = BlendMode::Alpha;
    ps->materialRef.Set(pm);
    return root;
}

void DemoScene::Sync(core::Scene& scene) {
    bool otherCamera = false;
    // The showcase has a camera of its own, which must not count: otherwise the Sync after a build
    // would tear the showcase down and the next would build it again. Without a root, any camera
    // counts as another one.
    for (core::Camera* c : core::Camera::allCameras())
        if (!root_ || !c->transform().IsChildOf(&root_->transform())) otherCamera = true;
    // Checking root_ as well makes repeated calls harmless: nothing happens while the showcase
    // already matches the cameras.
    if (!otherCamera && !root_)
        root_ = core::Ref<core::GameObject>(Build(scene));
    else if (otherCamera && root_) {
        scene.Destroy(root_.get());
        // Clearing the reference makes built() false at once and lets a later Sync build a new
        // showcase.
        root_.Reset();
    }
}

}  // namespace pw::engine::render
