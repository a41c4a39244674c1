// The triangle budget of curved primitives: segments by world size, explicit segments winning,
// exact bounds at every budget, and one shared mesh per resolved shape.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/json/Templates.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTypes.h"
#include "tests/support/EngineFixture.h"

namespace pw::test {

using namespace pw::engine;
using math::Vector3;
using render::MeshShape;
using render::PrimitiveShape;
namespace Primitives = render::Primitives;

TEST(PrimitivesBudget, SegmentsFollowTheWorldSizeOfTheCurve) {
    struct Case {
        MeshShape shape;
        float scale;
        int segments;
    };
    const Case cases[] = {
        // Spheres by diameter: the fewest sides within 0.002 of the circle, rounded up to 4s, 8..32.
        {{PrimitiveShape::Sphere, {0.001f, 0.001f, 0.001f}}, 1, 8},
        {{PrimitiveShape::Sphere, {0.05f, 0.05f, 0.05f}}, 1, 8},
        {{PrimitiveShape::Sphere, {0.1f, 0.1f, 0.1f}}, 1, 12},
        {{PrimitiveShape::Sphere, {0.2f, 0.2f, 0.2f}}, 1, 16},
        {{PrimitiveShape::Sphere, {0.42f, 0.42f, 0.42f}}, 1, 24},
        {{PrimitiveShape::Sphere, {0.5f, 0.5f, 0.5f}}, 1, 28},
        {{PrimitiveShape::Sphere, {0.8f, 0.8f, 0.8f}}, 1, 32},
        {{PrimitiveShape::Sphere, {3.4f, 3.4f, 3.4f}}, 1, 32},
        // The world size counts: a small sphere blown up, a large one shrunk, a mirrored one.
        {{PrimitiveShape::Sphere, {0.1f, 0.1f, 0.1f}}, 10, 32},
        {{PrimitiveShape::Sphere, {1.0f, 1.0f, 1.0f}}, 0.1f, 12},
        {{PrimitiveShape::Sphere, {0.2f, 0.2f, 0.2f}}, -1, 16},
        // Cylinders and cones by diameter (size.x), whatever their height.
        {{PrimitiveShape::Cylinder, {0.05f, 3, 0.05f}}, 1, 8},
        {{PrimitiveShape::Cylinder, {0.2f, 0.1f, 0.2f}}, 1, 16},
        {{PrimitiveShape::Cylinder, {3.2f, 0.12f, 3.2f}}, 1, 32},
        {{PrimitiveShape::Cone, {0.2f, 1, 0.2f}}, 1, 16},
        // Capsules stop at their own full count.
        {{PrimitiveShape::Capsule, {0.25f, 0.8f, 0.25f}}, 1, 20},
        {{PrimitiveShape::Capsule, {0.4f, 0.8f, 0.4f}}, 1, 24},
        // Tori: the outer circle and the tube (which gets half the segments), in 8s.
        {{PrimitiveShape::Torus, {0.3f, 1, 1}, 0.05f}, 1, 24},
        {{PrimitiveShape::Torus, {1.2f, 1, 1}, 0.1f}, 1, 32},
        // Rounded boxes by corner radius (clamped to the half size): steps per half arc, 1..4.
        {{PrimitiveShape::RoundedBox, {1, 1, 1}, 0.01f}, 1, 1},
        {{PrimitiveShape::RoundedBox, {1, 1, 1}, 0.03f}, 1, 2},
        {{PrimitiveShape::RoundedBox, {1, 1, 1}, 0.09f}, 1, 2},
        {{PrimitiveShape::RoundedBox, {1, 1, 1}, 0.2f}, 1, 3},
        {{PrimitiveShape::RoundedBox, {1, 1, 1}, 0.42f}, 1, 4},
        {{PrimitiveShape::RoundedBox, {0.06f, 1, 1}, 0.42f}, 1, 2},
        {{PrimitiveShape::RoundedBox, {1, 1, 1}, 0}, 1, 1},
        // No curves: the full count (a plane's subdivisions stay).
        {{PrimitiveShape::Plane, {20, 1, 20}}, 1, 4},
        {{PrimitiveShape::Box, {0.01f, 0.01f, 0.01f}}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape.Key() + " at scale " + std::to_string(c.scale));
        EXPECT_EQ(Primitives::BudgetSegments(c.shape, c.scale), c.segments);
        EXPECT_EQ(Primitives::Resolve(c.shape, c.scale).segments, c.segments);
    }
}

TEST(PrimitivesBudget, ExplicitSegmentsWin) {
    MeshShape tiny{PrimitiveShape::Sphere, {0.1f, 0.1f, 0.1f}, 0.1f, 40};
    EXPECT_EQ(Primitives::Resolve(tiny, 1).segments, 40);
    EXPECT_EQ(Primitives::Resolve(tiny, 100).segments, 40);
    auto mesh = Primitives::Build(tiny);
    EXPECT_EQ(mesh->vertexCount(), (40 / 2 + 1) * (40 + 1)) << "rings x segments as asked";
    MeshShape huge{PrimitiveShape::Cylinder, {5, 1, 5}, 0.1f, 6};
    EXPECT_EQ(Primitives::Resolve(huge, 1).segments, 6);
    MeshShape absurd{PrimitiveShape::Torus, {1, 1, 1}, 0.1f, 2000000000};  // a broken template
    EXPECT_EQ(Primitives::Resolve(absurd, 1).segments, Primitives::kMaxSegments);
}

// Multiples of 4 (8 for a torus) keep the extreme points, so framing and mesh bounds do not move.
TEST(PrimitivesBudget, CoarseMeshesKeepTheBoundsOfTheFullOnes) {
    const MeshShape shapes[] = {
        {PrimitiveShape::Sphere, {0.1f, 0.1f, 0.1f}}, {PrimitiveShape::Cylinder, {0.2f, 0.5f, 0.2f}},
        {PrimitiveShape::Cone, {0.2f, 0.5f, 0.2f}},   {PrimitiveShape::Capsule, {0.25f, 0.8f, 0.25f}},
        {PrimitiveShape::Torus, {0.3f, 1, 1}, 0.05f}, {PrimitiveShape::RoundedBox, {0.3f, 0.2f, 0.4f}, 0.03f},
    };
    for (const MeshShape& s : shapes) {
        SCOPED_TRACE(s.Key());
        MeshShape full = s;
        full.segments = Primitives::FullSegments(s.shape);
        auto coarse = Primitives::Build(s), fine = Primitives::Build(full);
        EXPECT_LT(coarse->triangleCount(), fine->triangleCount());
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(coarse->bounds().min()[axis], fine->bounds().min()[axis], 1e-5f);
            EXPECT_NEAR(coarse->bounds().max()[axis], fine->bounds().max()[axis], 1e-5f);
        }
    }
}

class PrimitivesBudgetScene : public EngineTest {
protected:
    render::MeshFilter* Filter(const MeshShape& shape, core::Transform* parent = nullptr) {
        auto* go = scene.CreateGameObject("Part", parent);
        auto* f = go->AddComponent<render::MeshFilter>();
        f->SetShape(shape);
        return f;
    }
};

TEST_F(PrimitivesBudgetScene, EqualPiecesShareOneMesh) {
    MeshShape eye{PrimitiveShape::Sphere, {0.1f, 0.1f, 0.1f}};
    auto* a = Filter(eye);
    auto* b = Filter(eye);
    EXPECT_EQ(a->mesh(), b->mesh());
    MeshShape asked = eye;
    asked.segments = 12;  // what the budget gives: the same mesh
    EXPECT_EQ(Filter(asked)->mesh(), a->mesh());
    asked.segments = 16;
    EXPECT_NE(Filter(asked)->mesh(), a->mesh());
    MeshShape bigger{PrimitiveShape::Sphere, {0.2f, 0.2f, 0.2f}};
    EXPECT_NE(Filter(bigger)->mesh(), a->mesh());
    EXPECT_EQ(Primitives::Get(eye), a->mesh()) << "the cache resolves the shape the same way";
}

TEST_F(PrimitivesBudgetScene, TheMeshFollowsTheWorldScale) {
    auto* holder = scene.CreateGameObject("Holder");
    MeshShape eye{PrimitiveShape::Sphere, {0.1f, 0.1f, 0.1f}};
    auto* f = Filter(eye, &holder->transform());
    auto small = f->mesh();
    EXPECT_EQ(small, Primitives::Get({PrimitiveShape::Sphere, {0.1f, 0.1f, 0.1f}, 0.1f, 12}));
    holder->transform().SetLocalScale({1, 10, 1});  // the largest axis counts
    auto large = f->mesh();
    EXPECT_EQ(large, Primitives::Get({PrimitiveShape::Sphere, {0.1f, 0.1f, 0.1f}, 0.1f, 32}));
    holder->transform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(f->mesh(), small);
    f->segments = 20;  // a field written after the first use
    EXPECT_EQ(f->mesh(), Primitives::Get({PrimitiveShape::Sphere, {0.1f, 0.1f, 0.1f}, 0.1f, 20}));
    f->segments = 1 << 30;  // too many: built with the most there are, and said once
    core::Log::ResetCounts();
    const auto most =
        Primitives::Get({PrimitiveShape::Sphere, {0.1f, 0.1f, 0.1f}, 0.1f, Primitives::kMaxSegments});
    EXPECT_EQ(f->mesh(), most);
    EXPECT_EQ(f->mesh(), most);
    EXPECT_EQ(core::Log::WarningCount(), 1);
}

TEST_F(PrimitivesBudgetScene, TemplatesGetTheBudgetUnlessTheyNameSegments) {
    core::RegisterCoreTypes();
    render::RegisterRenderTypes();
    auto tmpl = nlohmann::json::parse(R"({"name": "Toy", "children": [
        {"name": "Eye", "components": [{"type": "MeshFilter", "shape": "sphere", "size": [0.1, 0.1, 0.1]}]},
        {"name": "Ball", "components": [{"type": "MeshFilter", "shape": "sphere", "size": [0.1, 0.1, 0.1],
                                         "segments": 32}]},
        {"name": "Big", "scale": [8, 8, 8],
         "components": [{"type": "MeshFilter", "shape": "sphere", "size": [0.1, 0.1, 0.1]}]}]})");
    auto result = json::Templates::Instantiate(scene, tmpl, "toy.json");
    ASSERT_NE(result.root, nullptr);
    ASSERT_EQ(result.errors, 0);
    auto mesh = [&](const char* name) {
        return result.root->transform().Find(name)->gameObject().GetComponent<render::MeshFilter>()->mesh();
    };
    EXPECT_EQ(mesh("Eye")->triangleCount(), 12 * 12 - 2 * 12) << "6 rings of 12, one triangle at each pole";
    EXPECT_EQ(mesh("Ball")->triangleCount(), 32 * 32 - 2 * 32);
    EXPECT_EQ(mesh("Big"), mesh("Ball")) << "0.8 across in the world: full detail, the same mesh";
}

}  // namespace pw::test
