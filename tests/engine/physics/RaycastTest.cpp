// Ray casts against boxes and spheres: faces, misses, masks, nearest hits, inactive objects,
// hierarchy transforms, kept shapes following every change; layer names and masks; the camera's
// ray through a screen point.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace pw::engine;
using math::Quaternion;
using math::Ray;
using math::Vector2;
using math::Vector3;
using physics::BoxCollider;
using physics::LayerMask;
using physics::Physics;
using physics::RaycastHit;
using physics::SphereCollider;

class RaycastTest : public pw::test::EngineTest {
protected:
    BoxCollider* Box(const char* name, Vector3 pos, Vector3 size = Vector3::one(),
                     core::Transform* parent = nullptr) {
        auto* go = scene.CreateGameObject(name, parent);
        go->transform().SetLocalPosition(pos);
        auto* b = go->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    SphereCollider* Sphere(const char* name, Vector3 pos, float radius) {
        auto* go = scene.CreateGameObject(name);
        go->transform().SetLocalPosition(pos);
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = radius;
        return s;
    }
};

TEST_F(RaycastTest, BoxIsHitFromEachFaceWithOutwardNormal) {
    Box("Cube", {0, 0, 0}, {2, 2, 2});
    const Vector3 axes[] = {Vector3::right(), Vector3::left(),    Vector3::up(),
                            Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (Vector3 n : axes) {
        SCOPED_TRACE(testing::Message() << "face " << n.x << "," << n.y << "," << n.z);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray(n * 5, -n), hit, 100));
        EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
        EXPECT_TRUE(math::Approximately(hit.point, n * 1.0f));
        EXPECT_TRUE(math::Approximately(hit.normal, n));
        EXPECT_EQ(hit.collider->gameObject().Name(), "Cube");
    }
}

TEST_F(RaycastTest, SphereHitMissAndLimits) {
    Sphere("Ball", {0, 0, 10}, 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, Vector3::forward()), hit, 100));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_TRUE(math::Approximately(hit.normal, Vector3::back()));
    // Off to the side, too short, pointing away, or starting inside: no hit.
    EXPECT_FALSE(Physics::Raycast(Ray({1.01f, 0, 0}, Vector3::forward()), hit, 100));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, Vector3::forward()), hit, 8.9f));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, Vector3::back()), hit, 100));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 10}, Vector3::forward()), hit, 100));
    // A scaled sphere grows by its largest scale axis.
    scene.Find("Ball")->transform().SetLocalScale({1, 3, 2});
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, Vector3::forward()), hit, 100));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
}

TEST_F(RaycastTest, MaskExcludesLayersAndTriggersCanBeSkipped) {
    auto* b = Box("Piece", {0, 0, 5});
    b->gameObject().SetLayer(8);
    Ray ray({0, 0, 0}, Vector3::forward());
    EXPECT_FALSE(Physics::Raycast(ray, 100, LayerMask::GetMask({"Default", "UI"})));
    EXPECT_TRUE(Physics::Raycast(ray, 100, 1u << 8));
    b->gameObject().SetLayer(2);  // "Ignore Raycast" is outside the default mask
    EXPECT_FALSE(Physics::Raycast(ray));
    b->gameObject().SetLayer(0);
    b->isTrigger = true;
    EXPECT_TRUE(Physics::Raycast(ray));
    EXPECT_FALSE(
        Physics::Raycast(ray, 100, LayerMask::kEverything, physics::QueryTriggerInteraction::Ignore));
}

TEST_F(RaycastTest, NearestOfSeveralAndOneColliderAlone) {
    auto* far = Box("Far", {0, 0, 10});
    Box("Near", {0, 0, 5});
    RaycastHit hit;
    Ray ray({0, 0, 0}, Vector3::forward());
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    auto all = Physics::world()->RaycastAll(ray);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider, far);
    // Against one collider, whatever lies in front of it.
    ASSERT_TRUE(far->Raycast(ray, hit, 100));
    EXPECT_EQ(hit.collider, far);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-5f);
    EXPECT_FALSE(far->Raycast(ray, hit, 9.0f));
}

TEST_F(RaycastTest, InactiveObjectsAndDisabledCollidersAreIgnored) {
    auto* b = Box("Piece", {0, 0, 5});
    Ray ray({0, 0, 0}, Vector3::forward());
    b->gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    b->gameObject().SetActive(true);
    EXPECT_TRUE(Physics::Raycast(ray));
    b->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    b->SetEnabled(true);
    scene.DestroyImmediate(&b->gameObject());
    EXPECT_FALSE(Physics::Raycast(ray));
}

TEST_F(RaycastTest, HitThroughRotatedAndScaledParentAndAfterMoves) {
    auto* parent = scene.CreateGameObject("Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    auto* box = Box("Child", {1, 0, 0}, {1, 1, 1}, &parent->transform());
    Vector3 c = box->transform().position();
    EXPECT_TRUE(math::Approximately(c, parent->transform().TransformPoint({1, 0, 0})));
    RaycastHit hit;
    // From above: the box is 2 units tall in the world.
    ASSERT_TRUE(Physics::Raycast(Ray(c + Vector3(0, 10, 0), Vector3::down()), hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    // Along the child's local x (world -z after the turn) the scaled half size is 1.
    Vector3 localX = parent->transform().TransformDirection(Vector3::right());
    ASSERT_TRUE(Physics::Raycast(Ray(c + localX * 5, -localX), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_TRUE(math::Approximately(hit.normal, localX, 1e-4f));
    // Moving the parent moves the shape at the next query, without a physics step.
    parent->transform().SetLocalPosition({-10, 0, 0});
    EXPECT_FALSE(Physics::Raycast(Ray(c + Vector3(0, 10, 0), Vector3::down()), hit));
    EXPECT_TRUE(Physics::Raycast(Ray(box->transform().position() + Vector3(0, 10, 0), Vector3::down()), hit));
}

// The world keeps each shape between changes; after every kind of change (its own pose, a
// parent's, the collider's fields, a turn and the turn undone) the next frame's hits are exactly
// those of the collider's own current shape.
TEST_F(RaycastTest, KeptShapesFollowEveryChange) {
    auto* parent = scene.CreateGameObject("Parent");
    parent->transform().SetLocalPosition({0, 0, 10});
    auto* box = Box("Box", {0.5f, 0, 0}, {1, 1, 1}, &parent->transform());
    auto* ball = Sphere("Ball", {0, 0, 10}, 0.5f);
    ball->transform().SetParent(&parent->transform(), true);
    ball->center = {-1.5f, 0, 0};
    auto expectSameHits = [&](const char* label) {
        SCOPED_TRACE(label);
        int hits = 0;
        for (int i = 0; i < 49; ++i) {
            Ray ray({0, 0, 0}, Vector3(float(i % 7 - 3) * 0.05f, float(i / 7 - 3) * 0.05f, 1).Normalized());
            RaycastHit world, own, ownBall;
            bool hitBox = box->Raycast(ray, own, 100), hitBall = ball->Raycast(ray, ownBall, 100);
            if (hitBall && (!hitBox || ownBall.distance < own.distance)) own = ownBall;
            ASSERT_EQ(Physics::Raycast(ray, world, 100), hitBox || hitBall) << "ray " << i;
            if (!hitBox && !hitBall) continue;
            ++hits;
            EXPECT_EQ(world.collider, own.collider) << "ray " << i;
            EXPECT_EQ(world.distance, own.distance) << "ray " << i;
            EXPECT_EQ(world.normal, own.normal) << "ray " << i;
        }
        EXPECT_GT(hits, 5);
    };
    Step();
    expectSameHits("at the start");
    auto after = [&](const char* label, const std::function<void()>& change) {
        change();
        Step();
        expectSameHits(label);
    };
    after("parent moves", [&] { parent->transform().SetLocalPosition({0.3f, 0.2f, 9}); });
    after("parent scales", [&] { parent->transform().SetLocalScale({1.5f, 0.75f, 1}); });
    after("parent turns", [&] { parent->transform().SetLocalRotation(Quaternion::Euler(10, 35, 0)); });
    after("box turns alone", [&] { box->transform().SetLocalRotation(Quaternion::Euler(0, 0, 40)); });
    after("box turns back", [&] { box->transform().SetLocalRotation(Quaternion::identity()); });
    after("box centre", [&] { box->center = {0.25f, -0.2f, 0}; });
    after("box size", [&] { box->size = {2, 0.5f, 1.5f}; });
    after("box size mirrored", [&] { box->size = {-2, 0.5f, -1.5f}; });
    after("ball radius", [&] { ball->radius = 0.9f; });
    after("ball scaled", [&] { ball->transform().SetLocalScale({1, 2, 1}); });
}

TEST_F(RaycastTest, BoxSizedFromMeshBounds) {
    auto* b = Box("Mesh", {0, 0, 0});
    b->SetFromBounds(math::Bounds({0, 1, 0}, {4, 2, 4}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 0}, Vector3::down()), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-5f);
    EXPECT_TRUE(math::Approximately(b->bounds().min(), {-2, 0, -2}));
}

TEST(PhysicsLayerMask, NamesAndMasks) {
    LayerMask::ResetNames();
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "Nope"}), (1u << 0) | (1u << 5));
    EXPECT_TRUE(LayerMask::SetLayerName(9, "Piece"));
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Bad"));
    EXPECT_EQ(LayerMask::LayerToName(9), "Piece");
    EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Piece"}), 1u << 9);
    EXPECT_TRUE(LayerMask(1u << 9).Contains(9));
    EXPECT_FALSE(LayerMask(1u << 9).Contains(40));
    LayerMask::ResetNames();
    EXPECT_EQ(LayerMask::NameToLayer("Piece"), -1);
}

class RaycastCameraTest : public pw::test::EngineTest {
protected:
    void SetUp() override { core::Screen::Set(1080, 1920, 0); }
    core::Camera* MakeCamera(Vector3 pos, Vector3 euler) {
        auto* go = scene.CreateGameObject("Camera");
        go->transform().SetLocalPosition(pos);
        go->transform().SetLocalEulerAngles(euler);
        return go->AddComponent<core::Camera>();
    }
};

TEST_F(RaycastCameraTest, ScreenPointRayAndWorldToScreenAgree) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        auto* cam = MakeCamera({1, 2, -10}, {10, 20, 0});
        cam->orthographic = ortho;
        Ray centre = cam->ScreenPointToRay(Vector2{540, 960});
        EXPECT_TRUE(math::Approximately(centre.direction, cam->transform().forward(), 1e-4f));
        for (Vector3 p : {Vector3(0, 0, 0), Vector3(2, -1, 3), Vector3(-3, 4, 8)}) {
            Vector3 s = cam->WorldToScreenPoint(p);
            Ray r = cam->ScreenPointToRay(Vector2{s.x, s.y});
            // The ray through the point's screen position passes through the point.
            Vector3 toP = p - r.origin;
            Vector3 closest = r.GetPoint(Vector3::Dot(toP, r.direction));
            EXPECT_TRUE(math::Approximately(closest, p, 2e-3f)) << p.x << "," << p.y << "," << p.z;
            EXPECT_TRUE(math::Approximately(cam->ScreenToWorldPoint(s), p, 2e-3f));
        }
        // Origin bottom-left: a point above the centre has a larger screen y.
        EXPECT_GT(cam->WorldToScreenPoint(cam->transform().position() + cam->transform().forward() * 5 +
                                          cam->transform().up())
                      .y,
                  960.0f);
        scene.DestroyImmediate(&cam->gameObject());
    }
}

TEST_F(RaycastCameraTest, PointerRayHitsWhatIsDrawnThere) {
    auto* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    auto* go = scene.CreateGameObject("Target");
    go->transform().SetLocalPosition({3, 1, 0});
    go->AddComponent<SphereCollider>()->radius = 0.25f;
    Vector3 s = cam->WorldToScreenPoint({3, 1, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(Vector2{s.x, s.y}), hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Target");
    EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay(Vector2{540, 960}), hit));
}

}  // namespace
