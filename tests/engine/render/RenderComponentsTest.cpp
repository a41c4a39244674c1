// Primitives, materials, render settings tracing, virtual cameras, spline follower, animator,
// trails and particles: behaviour that needs no GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Trace.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialTweens.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SplineFollower.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/EngineFixture.h"

namespace pw::test {

using namespace pw::engine;
using math::Color;
using math::Vector3;
using render::PrimitiveShape;

// Builds each shape straight from Primitives, with no scene, and checks it three ways: its bounds
// against the expected size, its winding against the vertex normals, and its normals against the
// vertex positions.
TEST(RenderPrimitives, EveryShapeHasOutwardNormalsClockwiseFacesAndItsSize) {
    struct Case {
        render::MeshShape shape;
        // The bounds expected of the built mesh, which need not equal the size in the shape. The
        // torus asks for {2, 1, 1} with 0.25 and must measure {2, 0.5, 2}: its height is twice
        // 0.25 and its depth follows size.x.
        Vector3 size;
    };
    const Case cases[] = {
        {{PrimitiveShape::Box, {1, 2, 3}}, {1, 2, 3}},
        {{PrimitiveShape::RoundedBox, {2, 1, 1}, 0.2f, 4}, {2, 1, 1}},
        {{PrimitiveShape::Sphere, {1.5f, 1.5f, 1.5f}}, {1.5f, 1.5f, 1.5f}},
        {{PrimitiveShape::Cylinder, {1, 2, 1}}, {1, 2, 1}},
        {{PrimitiveShape::Cone, {1, 2, 1}}, {1, 2, 1}},
        {{PrimitiveShape::Capsule, {1, 3, 1}}, {1, 3, 1}},
        {{PrimitiveShape::Torus, {2, 1, 1}, 0.25f}, {2, 0.5f, 2}},
    };
    for (const Case& c : cases) {
        auto mesh = render::Primitives::Build(c.shape);
        SCOPED_TRACE(mesh->name);
        ASSERT_GT(mesh->triangleCount(), 0);
        Vector3 size = mesh->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 0.02f);
        EXPECT_NEAR(size.y, c.size.y, 0.02f);
        EXPECT_NEAR(size.z, c.size.z, 0.02f);
        // The loops below index the normals by position index, so a shorter array has to end the
        // test here instead of being read past its end.
        ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
        ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
        ASSERT_EQ(mesh->outlineNormals.size(), mesh->positions.size());
        int wrong = 0, empty = 0;
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], cc = mesh->indices[i + 2];
            // The cross product of two edges gives the face direction implied by the index order,
            // and its length is twice the triangle's area. Swapping any two indices flips its
            // sign.
            Vector3 face = Vector3::Cross(mesh->positions[b] - mesh->positions[a],
                                          mesh->positions[cc] - mesh->positions[a]);
            // A triangle without area has no usable direction, so it is counted apart and skips
            // the winding check. The count must still end at zero.
            if (face.Magnitude() < 1e-7f) {
                ++empty;
                continue;
            }
            // The three vertex normals are summed so that smooth shapes, whose corner normals
            // differ from the flat face, are judged by their average direction. Only a face
            // pointing against that sum counts as wrong.
            if (Vector3::Dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[cc]) < 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(empty, 0) << "triangles of no area (at a sphere's poles) are left out";
        // On the other shapes, centred on the origin, an outward normal never points back towards
        // the centre. A torus breaks that rule on the inside of its ring: with the sizes above the
        // innermost point at x = 0.5 has the normal (-1, 0, 0), a dot product of -0.5 though it is
        // correct.
        if (c.shape.shape != PrimitiveShape::Torus) {
            for (size_t i = 0; i < mesh->positions.size(); ++i)
                EXPECT_GE(Vector3::Dot(mesh->normals[i], mesh->positions[i]), -1e-4f)
                    << "inward normal at " << i;
        }
    }
    // Plane and quad are flat and open, so they stay out of the table, and their first normal
    // stands for the side they face: up for the plane, back for the quad.
    auto plane = render::Primitives::Build({PrimitiveShape::Plane, {4, 1, 2}});
    EXPECT_NEAR(plane->bounds().size().x, 4, 1e-4f);
    EXPECT_EQ(plane->normals[0], Vector3::up());
    auto quad = render::Primitives::Build({PrimitiveShape::Quad, {2, 1, 1}});
    EXPECT_EQ(quad->normals[0], Vector3::back());
}

// The expected direction depends on the position alone, so the vertices that different faces put
// at one corner must all carry the same outline normal, although their shading normals differ. The
// corner (0.5, 0.5, 0.5) expects about (0.577, 0.577, 0.577).
TEST(RenderPrimitives, BoxOutlineNormalsAreSharedAtCorners) {
    auto box = render::Primitives::Box({1, 1, 1});
    for (size_t i = 0; i < box->positions.size(); ++i) {
        Vector3 expected = box->positions[i].Normalized();  // corners only on a 1x1x1 box
        EXPECT_NEAR(Vector3::Dot(box->outlineNormals[i], expected), 1.0f, 1e-4f);
    }
}

class RenderComponents : public EngineTest {
protected:
    // The render settings are static and outlive a test, so each test starts from the defaults;
    // otherwise fog or shadows changed by one test would still be set in the next.
    void SetUp() override { render::RenderSettings::Reset(); }
    // Makes an object with a default mesh filter and a renderer that draws the given material.
    // Callers pass a copy of their shared_ptr, so they can go on editing and comparing the shared
    // material.
    render::MeshRenderer* MakeRenderer(const std::string& name, std::shared_ptr<render::Material> shared) {
        auto* go = scene.CreateGameObject(name);
        go->AddComponent<render::MeshFilter>();
        auto* r = go->AddComponent<render::MeshRenderer>();
        r->SetSharedMaterial(std::move(shared));
        return r;
    }
};

// Asking a renderer for material() gives it an instance of its own, while a renderer that never
// asks goes on drawing the shared material itself.
TEST_F(RenderComponents, InstanceMaterialsLeaveTheSharedOneAlone) {
    auto shared = std::make_shared<render::Material>("Lit");
    shared->SetColor("_Color", Color::red());
    auto* a = MakeRenderer("A", shared);
    auto* b = MakeRenderer("B", shared);
    a->material()->SetFloat("_OutlineWidth", 0.01f);
    a->material()->SetColor("_Color", Color::blue());
    EXPECT_EQ(a->material(), a->material()) << "one instance per renderer";
    EXPECT_EQ(a->drawnMaterial()->GetFloat("_OutlineWidth"), 0.01f);
    // The fallback of -1 comes back only if the shared material has no such property, which proves
    // that the write above went to the instance alone.
    EXPECT_EQ(shared->GetFloat("_OutlineWidth", -1), -1);
    EXPECT_EQ(b->drawnMaterial(), shared.get());
    EXPECT_EQ(b->drawnMaterial()->color(), Color::red());
    // A later edit of the shared material reaches B, which draws that very object, but not A,
    // whose instance keeps its own blue.
    shared->SetColor("_Color", Color::green());
    EXPECT_EQ(b->drawnMaterial()->color(), Color::green());
    EXPECT_EQ(a->drawnMaterial()->color(), Color::blue());
    // "_MainColor" serves as the main colour when "_Color" is absent.
    render::Material m;
    m.SetColor("_MainColor", Color::yellow());
    EXPECT_EQ(m.color(), Color::yellow());
}

TEST_F(RenderComponents, SettingsChangesAreTraced) {
    std::vector<core::TraceFields> seen;
    // The listener sees records of all kinds and keeps those of kind "render". It captures the
    // local vector by reference, so it has to be removed before the test returns.
    int id = core::Trace::AddListener([&](const core::TraceFields& f) {
        if (f["kind"] == "render") seen.push_back(f);
    });
    render::RenderSettings::SetFog(true);
    render::RenderSettings::SetFogMode(render::FogMode::ExponentialSquared);
    render::RenderSettings::SetAmbientMode(render::AmbientMode::Flat);
    render::RenderSettings::SetShadows(false);
    render::RenderSettings::SetSun(nullptr);
    core::Trace::RemoveListener(id);
    // Five setter calls must give exactly five records in call order. This is an ASSERT because
    // the lines below index up to seen[4].
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0]["what"], "fog");
    EXPECT_EQ(seen[0]["value"]["enabled"], true);
    EXPECT_EQ(seen[1]["value"]["mode"], "ExponentialSquared");
    EXPECT_EQ(seen[2]["what"], "ambient");
    EXPECT_EQ(seen[3]["what"], "shadows");
    EXPECT_EQ(seen[3]["value"], false);
    EXPECT_EQ(seen[4]["what"], "sun");
    EXPECT_TRUE(render::RenderSettings::fog());
    EXPECT_FALSE(render::RenderSettings::shadows());
}

// Follows the brain through its three cases: no earlier camera (cut), a change of priority between
// live cameras (blend), and a new camera after the old ones are destroyed (cut).
TEST_F(RenderComponents, BrainCutsFirstBlendsOnPriorityChangeAndCutsWhenTheOldCameraIsGone) {
    auto* camGo = scene.CreateGameObject("Main");
    camGo->AddComponent<core::Camera>();
    auto* brain = camGo->AddComponent<render::CameraBrain>();
    brain->blendTime = 1.0f;
    auto vcam = [&](const char* name, Vector3 p, int prio) {
        auto* go = scene.CreateGameObject(name);
        go->transform().SetPosition(p);
        auto* v = go->AddComponent<render::VirtualCamera>();
        v->priority = prio;
        return v;
    };
    auto* a = vcam("A", {0, 0, 0}, 1);
    auto* b = vcam("B", {10, 0, 0}, 0);
    Step();
    EXPECT_EQ(camGo->transform().position(), Vector3(0, 0, 0)) << "first camera: a cut";
    a->priority = 0;
    b->priority = 1;
    // At 60 frames a second, 30 frames are half of the one-second blend. The wide range of 1 to 9
    // checks that the camera is on its way without fixing the easing curve.
    Step(30);
    float x = camGo->transform().position().x;
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_GT(x, 1.0f);
    EXPECT_LT(x, 9.0f);
    // 70 frames in all, about 1.17 seconds, are past the blend time, so the camera has to rest on
    // B.
    Step(40);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(camGo->transform().position().x, 10.0f, 1e-4f);
    // A new level: its cameras appear after the old ones are gone.
    scene.Destroy(&a->gameObject());
    scene.Destroy(&b->gameObject());
    // This frame passes with no virtual camera left, so C has nothing to blend from. Were C
    // created before it, the old cameras would not yet be gone for a whole frame.
    Step();
    vcam("C", {-5, 2, 0}, 1);
    Step();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(camGo->transform().position(), Vector3(-5, 2, 0));
}

TEST_F(RenderComponents, SplineFollowerRunsThroughItsPointsAndHoldsItsStartWhileHidden) {
    auto* go = scene.CreateGameObject("Car");
    go->SetActive(false);
    auto* f = go->AddComponent<render::SplineFollower>();
    f->points = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    f->space = render::SplineSpace::World;
    // With no speed the follower stays at the start of its path, so the checks below see only the
    // pose it is given while hidden.
    f->followSpeed = 0;
    engine.GetOrAddService<render::Renderer>();  // poses hidden followers each frame
    Step();
    EXPECT_EQ(go->transform().position(), Vector3(0, 0, 0));
    EXPECT_GT(go->transform().forward().z, 0.99f) << "faces along the path";
    // Two legs of 10 put the middle of the path near the corner point; the 0.6 leaves room for the
    // curve through the points not being exactly symmetric in length.
    EXPECT_NEAR(Vector3::Distance(f->Evaluate(0.5f), Vector3(0, 0, 10)), 0, 0.6f);
    go->SetActive(true);
    f->followSpeed = 15;
    float len = f->length();
    EXPECT_GT(len, 19.0f);
    // Half a second at speed 15 covers 7.5 units, still on the first leg, so z has to be past 5.
    // Two more seconds would cover far more than the path's length of about 20, so the follower
    // must stop exactly on the last point.
    StepSeconds(0.5);
    EXPECT_GT(go->transform().position().z, 5.0f);
    StepSeconds(2.0);
    EXPECT_TRUE(f->reachedEnd());
    EXPECT_NEAR(Vector3::Distance(go->transform().position(), Vector3(10, 0, 10)), 0, 1e-3f);
    f->wrapMode = render::SplineWrap::Loop;
    f->SetPercent(0.95f);
    // Six frames are 0.1 seconds, or 1.5 units, about 7% of the path. From 95% that passes the
    // end, and the loop brings the percentage back to a small value.
    Step(6);
    EXPECT_LT(f->percent(), 0.5f) << "looped round";
}

// Clips move the child and leave the root's local position alone, so code that tweens the root can
// run at the same time. The test sets the root to y = 3 and expects exactly that value while the
// child moves.
TEST_F(RenderComponents, AnimatorTriggersPlayOnTheChildSoRootTweensStayFree) {
    auto* root = scene.CreateGameObject("Model");
    auto* child = scene.CreateGameObject("Body", &root->transform());
    auto* anim = root->AddComponent<render::Animator>();
    anim->clips.push_back({"Dance", render::ClipKind::Dance, 1.5f, 1, true, 0});
    anim->clips.push_back({"Drive", render::ClipKind::Drive, 4.0f, 1, true, 0});
    Step();
    root->transform().SetLocalPosition({0, 3, 0});
    anim->SetTrigger(render::Animator::StringToHash("Dance"));
    EXPECT_EQ(anim->currentClip(), "Dance");
    StepSeconds(0.3);
    EXPECT_EQ(root->transform().localPosition(), Vector3(0, 3, 0));
    EXPECT_GT(child->transform().localPosition().y, 0.01f);
    anim->SetTrigger("Drive");
    StepSeconds(1.0);
    EXPECT_NEAR(child->transform().localPosition().z, 4.0f, 0.2f);
    // A trigger that matches no clip leaves the current clip playing and is only counted. Names
    // are case sensitive, as the differing hashes of "Dance" and "dance" show.
    anim->SetTrigger(render::Animator::StringToHash("Nope"));
    EXPECT_EQ(anim->currentClip(), "Drive");
    EXPECT_EQ(anim->pendingUnknownTriggers(), 1);
    EXPECT_NE(render::Animator::StringToHash("Dance"), render::Animator::StringToHash("dance"));
}

TEST_F(RenderComponents, TrailSwitchedBackOnAfterAJumpDrawsNoStreak) {
    auto* go = scene.CreateGameObject("Piece");
    auto* trail = go->AddComponent<render::TrailRenderer>();
    trail->time = 10;
    // Returns the longest triangle edge in the trail's mesh. A strip drawn across a jump would
    // show as an edge as long as the jump, about 49 units for the first one, against less than 1
    // for the real movement.
    auto longestEdge = [&] {
        std::vector<render::SpriteVertex> v;
        std::vector<uint32_t> idx;
        trail->BuildVertices({0, 0, -10}, v, idx);
        float worst = 0;
        for (size_t i = 0; i + 2 < idx.size(); i += 3)
            for (int k = 0; k < 3; ++k)
                worst = std::max(worst,
                                 Vector3::Distance(v[idx[i + k]].position, v[idx[i + (k + 1) % 3]].position));
        return worst;
    };
    for (int i = 0; i < 10; ++i) {
        go->transform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_GE(trail->positionCount(), 5);
    // Off, jump, on again (as pieces do between flights).
    trail->SetEnabled(false);
    go->transform().SetPosition({50, 0, 0});
    trail->SetEnabled(true);
    EXPECT_EQ(trail->positionCount(), 0);
    for (int i = 0; i < 5; ++i) {
        go->transform().SetPosition({50 + 0.1f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_LT(longestEdge(), 1.0f);
    // Emitting switched off and on across a jump: a new segment, no strip between the two.
    trail->emitting = false;
    // One frame has to pass with emitting off, so that the trail can take note of the gap. The old
    // points around x = 50 are still alive here, so the two stretches have to be kept apart when
    // the mesh is built.
    Step();
    go->transform().SetPosition({-50, 0, 0});
    trail->emitting = true;
    for (int i = 0; i < 5; ++i) {
        go->transform().SetPosition({-50 + 0.1f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_LT(longestEdge(), 1.0f);
}

// Moves shorter than minVertexDistance drag the newest point along; standing still lets the older
// points expire while the newest keeps being renewed, until it alone is left and expires too.
TEST_F(RenderComponents, TrailDragsItsNewestPointOnACreepAndShrinksToOnePointWhenStill) {
    auto* go = scene.CreateGameObject("Piece");
    auto* trail = go->AddComponent<render::TrailRenderer>();
    trail->time = 0.2f;
    trail->minVertexDistance = 0.5f;
    float x = 0;
    for (int i = 0; i < 5; ++i) {
        // Each step of 1 is longer than minVertexDistance, so every frame adds a point, at x = 1
        // to 5.
        go->transform().SetPosition({x += 1, 0, 0});
        Step();
    }
    const int flown = trail->positionCount();
    EXPECT_GE(flown, 5);
    // The creep adds up to only 0.05, well below 0.5, so no point is added. These five frames and
    // the five before them also stay within the 0.2 second lifetime (12 frames), so none expires
    // and the count must hold.
    for (int i = 0; i < 5; ++i) {
        go->transform().SetPosition({x += 0.01f, 0, 0});
        Step();
        ASSERT_EQ(trail->positionCount(), flown);
        EXPECT_FLOAT_EQ(trail->GetPosition(flown - 1).x, x);
        EXPECT_FLOAT_EQ(trail->GetPosition(flown - 2).x, 4.0f);  // the point at 5 is the one dragged
    }
    // Sixty frames are five lifetimes, enough for all the flown points to expire. The one that
    // remains lies where the object rests, and the moves below must lengthen the trail again from
    // there.
    for (int i = 0; i < 60; ++i) Step();
    ASSERT_EQ(trail->positionCount(), 1);
    EXPECT_FLOAT_EQ(trail->GetPosition(0).x, x);
    for (int i = 0; i < 3; ++i) {
        go->transform().SetPosition({x += 1, 0, 0});
        Step();
    }
    ASSERT_GE(trail->positionCount(), 3);
    EXPECT_FLOAT_EQ(trail->GetPosition(trail->positionCount() - 1).x, x);
}

TEST_F(RenderComponents, TrailKeepsOnlyItsLivePointsOldestFirstOverALongFlight) {
    auto* go = scene.CreateGameObject("Piece");
    auto* trail = go->AddComponent<render::TrailRenderer>();
    trail->time = 0.1f;
    trail->minVertexDistance = 0.01f;
    // Each move of 0.05 exceeds minVertexDistance, so a point is added per frame, while a lifetime
    // of 0.1 seconds keeps about six. The 600 frames thus put roughly a hundred times more points
    // through the trail than it ever holds.
    for (int i = 1; i <= 600; ++i) {
        go->transform().SetPosition({0.05f * static_cast<float>(i), 0, 0});
        Step();
        // The first frames are skipped because the trail is still filling up and has no steady
        // count yet.
        if (i < 10) continue;
        const int n = trail->positionCount();
        ASSERT_GE(n, 5) << "frame " << i;
        ASSERT_LE(n, 8) << "frame " << i;
        EXPECT_FLOAT_EQ(trail->GetPosition(n - 1).x, 0.05f * static_cast<float>(i));
        for (int k = 1; k < n; ++k) ASSERT_LT(trail->GetPosition(k - 1).x, trail->GetPosition(k).x);
        // The oldest point may be at most seven frames old. At frame 100 the newest is at 5.0 and
        // the oldest must be at 4.65 or beyond.
        EXPECT_GE(trail->GetPosition(0).x, 0.05f * static_cast<float>(i - 7)) << "an expired point stayed";
    }
}

TEST_F(RenderComponents, TrailListKeepsEnableOrderThroughManySwitches) {
    std::vector<render::TrailRenderer*> trails;
    for (int i = 0; i < 5; ++i)
        trails.push_back(
            scene.CreateGameObject("T" + std::to_string(i))->AddComponent<render::TrailRenderer>());
    // Filters the shared list of trails down to the ones made here, keeping its order, so trails
    // from elsewhere cannot upset the comparisons.
    auto ours = [&] {
        std::vector<render::TrailRenderer*> out;
        for (render::TrailRenderer* t : render::TrailRenderer::All())
            if (std::find(trails.begin(), trails.end(), t) != trails.end()) out.push_back(t);
        return out;
    };
    Step();
    trails[1]->SetEnabled(false);
    trails[3]->SetEnabled(false);
    EXPECT_EQ(ours(), (std::vector<render::TrailRenderer*>{trails[0], trails[2], trails[4]}));
    // Switching on appends to the end instead of restoring the old place, so 1 now follows 4.
    // Trail 3 stays off and out of the list for the rest of the test.
    trails[1]->SetEnabled(true);
    EXPECT_EQ(ours(), (std::vector<render::TrailRenderer*>{trails[0], trails[2], trails[4], trails[1]}));
    const size_t before = render::TrailRenderer::All().size();
    // Each round takes trail 2 out and appends it again. The unchanged size shows that repeated
    // switching leaves neither duplicates nor gaps, and trail 2 ends up last.
    for (int i = 0; i < 1000; ++i) {
        trails[2]->SetEnabled(false);
        trails[2]->SetEnabled(true);
    }
    EXPECT_EQ(render::TrailRenderer::All().size(), before);
    EXPECT_EQ(ours(), (std::vector<render::TrailRenderer*>{trails[0], trails[4], trails[1], trails[2]}));
    // No frame runs between this and the check, so the trail has to leave the list during its
    // destruction; otherwise the list would hold a dangling pointer.
    scene.DestroyImmediate(&trails[0]->gameObject());
    EXPECT_EQ(ours(), (std::vector<render::TrailRenderer*>{trails[4], trails[1], trails[2]}));
}

TEST_F(RenderComponents, ParticlesEmitLiveAndStop) {
    auto* go = scene.CreateGameObject("Fx");
    auto* ps = go->AddComponent<render::ParticleSystem>();
    ps->playOnAwake = false;
    ps->emissionRate = 60;
    ps->startLifetime = 0.5f;
    ps->bursts.push_back({0, 20});
    ps->looping = false;
    ps->duration = 1.0f;
    Step();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    // The burst at time 0 gives 20 particles, and a rate of 60 over one frame of 1/60 second gives
    // one more, hence 21.
    Step();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 21) << "the burst and one frame's worth of rate";
    StepSeconds(0.4);
    int mid = ps->particleCount();
    EXPECT_GT(mid, 20);
    // Emission ends after 1 second and the last particle lives half a second longer, so at about
    // 1.9 seconds nothing may be left.
    StepSeconds(1.5);
    EXPECT_FALSE(ps->isPlaying()) << "a non-looping system ends after its duration";
    EXPECT_EQ(ps->particleCount(), 0);
    // Stop keeps live particles until they die; Stop(true) clears them.
    ps->looping = true;
    ps->Play();
    StepSeconds(0.2);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    // 0.6 seconds is longer than the lifetime of 0.5, so even a particle emitted just before Stop
    // has died by now.
    StepSeconds(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    StepSeconds(0.2);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderComponents, IdleParticlesSitOutUpdateAndWakeWhenPlayedOrEmitting) {
    // Plays the system on its fifth update. The execution order of -10 makes it run before the
    // particle system in the same frame, which is what lets the burst appear in that frame.
    struct Starter : core::Component {
        render::ParticleSystem* ps = nullptr;
        int frame = 0;
        int ExecutionOrder() const override { return -10; }
        void Update() override {
            if (++frame == 5) ps->Play();
        }
    };
    auto* ps = scene.CreateGameObject("Fx")->AddComponent<render::ParticleSystem>();
    ps->playOnAwake = false;
    ps->emissionRate = 0;
    ps->bursts.push_back({0, 7});
    ps->looping = false;
    ps->duration = 0.2f;
    ps->startLifetime = 0.5f;
    scene.CreateGameObject("Starter")->AddComponent<Starter>()->ps = ps;
    Step(4);
    EXPECT_EQ(ps->particleCount(), 0);
    Step();
    EXPECT_EQ(ps->particleCount(), 7) << "played earlier in the frame, it simulates in that frame";
    StepSeconds(1.0);
    EXPECT_FALSE(ps->IsAlive());
    // The system is idle and not playing at this point, so Emit alone has to bring it back into
    // the update; otherwise these three would never age and the last check would still find them.
    ps->Emit(3);
    Step();
    EXPECT_EQ(ps->particleCount(), 3);
    StepSeconds(1.0);
    EXPECT_EQ(ps->particleCount(), 0) << "emitted particles age out though the system is not playing";
}

TEST_F(RenderComponents, WorldSpaceParticlesStayBehindALocalOnesMoveWithTheEmitter) {
    for (auto space : {render::SimulationSpace::World, render::SimulationSpace::Local}) {
        auto* go = scene.CreateGameObject("Fx");
        auto* ps = go->AddComponent<render::ParticleSystem>();
        ps->playOnAwake = false;
        ps->emissionRate = 0;
        ps->startSpeed = 0;
        ps->startLifetime = 5;
        ps->shape = render::EmitterShape::Point;
        ps->simulationSpace = space;
        ps->Play();
        // The particle is born at the origin with no speed, and no time passes before the vertices
        // are built, so any offset in the quad comes from the simulation space alone: 0 for world,
        // 5 for local.
        ps->Emit(1);
        go->transform().SetPosition({5, 0, 0});
        std::vector<render::SpriteVertex> v;
        std::vector<uint32_t> idx;
        ps->BuildVertices({1, 0, 0}, {0, 1, 0}, {0, 0, -10}, v, idx);
        ASSERT_EQ(v.size(), 4u);
        // Corners 0 and 3 lie diagonally opposite, so their mean is the centre of the quad.
        float cx = (v[0].position.x + v[3].position.x) * 0.5f;
        EXPECT_NEAR(cx, space == render::SimulationSpace::World ? 0.0f : 5.0f, 1e-4f);
        scene.DestroyImmediate(go);
    }
}

TEST_F(RenderComponents, ParticleQuadsKeepTheirAspectAndSpinOnlyWhenAsked) {
    auto* go = scene.CreateGameObject("Confetti");
    auto* ps = go->AddComponent<render::ParticleSystem>();
    ps->playOnAwake = false;
    ps->emissionRate = 0;
    ps->startSpeed = 0;
    ps->startSize = 2;
    ps->startLifetime = 5;
    // An end factor of 1 keeps the size constant through the particle's life, so the sides
    // measured after simulating can be compared with the starting ones.
    ps->sizeOverLifetimeEnd = 1;
    ps->shape = render::EmitterShape::Point;
    ps->aspect = 0.5f;
    ps->Play();
    ps->Emit(1);
    auto quad = [&] {
        std::vector<render::SpriteVertex> v;
        std::vector<uint32_t> idx;
        ps->BuildVertices({1, 0, 0}, {0, 1, 0}, {0, 0, -10}, v, idx);
        EXPECT_EQ(v.size(), 4u);
        return v;
    };
    // Unspun: an upright quad half as wide as tall.
    auto v = quad();
    // Size 2 with aspect 0.5 gives a height of 2 and a width of 1; the aspect scales the width
    // only.
    EXPECT_NEAR(v[1].position.x - v[0].position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(v[2].position.y - v[0].position.y, 2.0f, 1e-4f);
    ps->Simulate(0.5f);
    EXPECT_NEAR(quad()[1].position.y - quad()[0].position.y, 0.0f, 1e-4f);
    // Spinning: the same sides, turned, and turning on.
    ps->Clear();
    ps->rotationSpeed = 360;
    ps->Emit(1);
    auto a = quad();
    ps->Simulate(0.1f);
    auto b = quad();
    // The bottom edge as a vector. Its length stays 1 however far the quad turns, so the lengths
    // check the shape and the difference between the two vectors checks the spin.
    auto side = [](const std::vector<render::SpriteVertex>& q) { return q[1].position - q[0].position; };
    EXPECT_NEAR(side(a).Magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(side(b).Magnitude(), 1.0f, 1e-4f);
    EXPECT_GT((side(a) - side(b)).Magnitude(), 1e-3f);
}

TEST_F(RenderComponents, MaterialPropertyTweensLandOnTheirEndsAndDieWithTheirOwner) {
    engine.GetOrAddService<tween::TweenManager>();
    auto* r = MakeRenderer("Piece", std::make_shared<render::Material>("Lit"));
    // Holding the shared pointer keeps the material alive after its renderer is destroyed, so the
    // last check can still read it.
    auto m = r->materialPtr();
    m->SetColor("_OutlineColor", Color::black());
    render::MaterialTweens::Float(m, "_OutlineWidth", 0.02f, 0.5f, r);
    render::MaterialTweens::Color(m, Color::red(), 0.5f, "_OutlineColor", r);
    render::MaterialTweens::Fade(m, 0.25f, 0.5f);
    StepSeconds(0.25);
    float mid = m->GetFloat("_OutlineWidth");
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 0.02f);
    // 0.75 seconds in all are past the tweens' 0.5, so the values are compared exactly: a tween
    // has to write its end value itself, not stop just short of it.
    StepSeconds(0.5);
    EXPECT_EQ(m->GetFloat("_OutlineWidth"), 0.02f);
    EXPECT_EQ(m->GetColor("_OutlineColor"), Color::red());
    EXPECT_EQ(m->color().a, 0.25f);
    // Starts at 0.02 and would reach 0 within the 1.2 seconds below. Destroying the owner after
    // one frame must stop it, leaving the width close to 0.02.
    render::MaterialTweens::Float(m, "_OutlineWidth", 0.0f, 1.0f, r);
    Step();
    scene.Destroy(&r->gameObject());
    StepSeconds(1.2);
    EXPECT_GT(m->GetFloat("_OutlineWidth"), 0.015f) << "the tween died with its renderer";
}

}  // namespace pw::test
