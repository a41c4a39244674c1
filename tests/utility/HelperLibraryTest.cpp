// The helper library: debug and gizmo shapes, segment intersection, random helpers, vectors,
// grids, shuffles, transform and hierarchy extensions, reflection over the type registry and the
// JSON text helpers.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/DebugLines.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITypes.h"
#include "utility/DebugUtilities.h"
#include "utility/GridUtilities.h"
#include "utility/HelperGeometry.h"
#include "utility/HierarchyUtilities.h"
#include "utility/ListUtilities.h"
#include "utility/MathUtilities.h"
#include "utility/PhysicsUtilities.h"
#include "utility/RandomUtilities.h"
#include "utility/ReflectionUtilities.h"
#include "utility/TransformUtilities.h"
#include "utility/VectorUtilities.h"

namespace {

using namespace Tandrel::Utility::GenericUtilities;
namespace H = TandrelHelpers;
using pw::engine::math::Bounds;
using pw::engine::math::Color;
using pw::engine::math::Quaternion;
using pw::engine::math::Vector2;
using pw::engine::math::Vector3;
namespace core = pw::engine::core;
namespace render = pw::engine::render;

// Compares axis by axis, so a failure names the axis that is off. The tolerance is absolute,
// because rotations and square roots do not land on exact floats.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Gives each test its own engine and scene and records what the drawing helpers emit. Gizmo shapes
// arrive in `gizmo` through the line sink, while debug shapes go to the static render::DebugLines
// list, so a test looks in one or the other depending on the helper it calls.
class HelperLibraryTest : public ::testing::Test {
protected:
    core::Engine engine;
    core::Scene& scene = engine.scene();
    std::vector<std::pair<Vector3, Vector3>> gizmo;
    void SetUp() override {
        render::DebugLines::Clear();
        H::Gizmo::SetLineSink([this](Vector3 a, Vector3 b) { gizmo.emplace_back(a, b); });
    }
    // Undoes process-wide state that would carry over into the next test. The sink in particular
    // holds `this` and must be gone before the fixture is destroyed.
    void TearDown() override {
        H::Gizmo::SetLineSink(nullptr);
        core::Application::SetDebugBuild(false);
        render::DebugLines::Clear();
        scene.DestroyAll();
    }
    // Supplies the main camera, without which no arrow head is drawn. From z = -10 an arrow along
    // y at the origin is seen from the side.
    void MainCamera() {
        auto* go = scene.CreateGameObject("Cam");
        go->AddComponent<core::Camera>();
        go->SetTag("MainCamera");
        go->transform().SetPosition({0, 0, -10});
    }
};

TEST_F(HelperLibraryTest, CircleAroundTheUpAxisIsASquareInTheXZPlaneWithFourSegments) {
    H::Gizmo::DrawCircle({0, 0, 0}, {0, 1, 0}, 2, 4);
    ASSERT_EQ(gizmo.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(gizmo[i].second.y, 0, 1e-5f);
        EXPECT_NEAR(gizmo[i].second.Magnitude(), 2, 1e-4f);
        if (i > 0) ExpectNear(gizmo[i].first, gizmo[i - 1].second);
    }
    ExpectNear(gizmo.back().second, gizmo.front().first);
    gizmo.clear();
    // Zero and negative segment counts draw nothing. The first call would show up in the sink and
    // the second in the debug list, so both are checked.
    H::Gizmo::DrawCircle({0, 0, 0}, {0, 1, 0}, 2, 0);
    H::Debug::DrawCircle({1, 1, 1}, {0, 0, 1}, 1, Color::red(), 1, -3);
    EXPECT_TRUE(gizmo.empty());
    EXPECT_EQ(render::DebugLines::AddedCount(), 0);
}

TEST_F(HelperLibraryTest, ArrowIsAShaftAndAHeadAndRefusesATipLongerThanItself) {
    MainCamera();
    // The direction has length 2 but just its heading counts: the arrow is 1 long, so the tip is
    // at y = 1 and the shaft stops at 1 - 0.25 = 0.75, where the head begins.
    H::Debug::DrawArrow({0, 0, 0}, {0, 2, 0}, 1, 0.25f, Color::green(), 3);
    const auto& lines = render::DebugLines::Lines();
    ASSERT_EQ(lines.size(), 4u);
    ExpectNear(lines[0].to, {0, 0.75f, 0});
    ExpectNear(lines[1].from, {0, 1, 0});  // tip -> right
    EXPECT_NEAR((lines[2].from - lines[2].to).Magnitude(), 0.25f, 1e-4f) << "head as wide as the tip size";
    EXPECT_EQ(lines[0].color, Color::green());
    // The counter is process-wide, so it is cleared to count the next call alone. A length of 0.1
    // is less than the tip of 0.25: one error is logged and no line is added.
    core::Log::ResetCounts();
    H::Debug::DrawArrow({0, 0, 0}, {0, 1, 0}, 0.1f, 0.25f, Color::green(), 3);
    EXPECT_EQ(core::Log::ErrorCount(), 1);
    EXPECT_EQ(lines.size(), 4u);
    scene.DestroyAll();
    H::Gizmo::DrawArrowTip({0, 0, 0}, {0, 1, 0}, 1, 1);
    EXPECT_TRUE(gizmo.empty()) << "no main camera: no head";
}

TEST_F(HelperLibraryTest, BoxEdgesAndDebugLinesLiveForTheirDuration) {
    core::Application::SetDebugBuild(true);
    MainCamera();
    // Bounds takes a centre and a full size, so (2, 4, 6) gives corners at plus and minus (1, 2,
    // 3). Edge 0 runs along the top and edge 8 drops from top to bottom.
    Tandrel::Helper::DrawDebugBounds(Bounds({0, 0, 0}, {2, 4, 6}), Color::blue(), 0.5f);
    const auto& lines = render::DebugLines::Lines();
    ASSERT_EQ(lines.size(), 12u);
    ExpectNear(lines[0].from, {-1, 2, 3});
    ExpectNear(lines[0].to, {1, 2, 3});
    ExpectNear(lines[8].from, {-1, 2, 3});
    ExpectNear(lines[8].to, {-1, -2, 3});
    H::Debug::DrawCircle({0, 0, 0}, {0, 0, 1}, 1, Color::red(), 0, 8);  // one frame
    ASSERT_NE(engine.GetService<render::DebugLinesService>(), nullptr) << "debug runs draw them";
    // The circle has duration 0, yet it outlives this first step: 12 box edges + 8 circle segments
    // = 20 lines.
    engine.Step(1.0 / 60);
    EXPECT_EQ(lines.size(), 20u) << "every line is drawn at least once";
    core::GameObject* holder = scene.Find("DebugLines");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetComponent<render::MeshFilter>()->mesh()->vertexCount(), 20 * 4);
    engine.Step(1.0 / 60);
    EXPECT_EQ(lines.size(), 12u) << "the one-frame circle is gone";
    // Thirty steps of 1/60 s are half a second; with the two steps before them, the box's 0.5 s
    // has run out.
    for (int i = 0; i < 30; ++i) engine.Step(1.0 / 60);
    EXPECT_TRUE(lines.empty());
}

TEST_F(HelperLibraryTest, SegmentsMeetInTheXZPlaneEndsIncluded) {
    struct Case {
        Vector3 a1, a2, b1, b2;
        bool hit;
        Vector3 at;
    };
    // Crossing is judged in x and z. In the first row b runs 5 units above a and still meets it,
    // and the answer takes a's height, 0. In the fifth, a climbs from 0 to 4 and is crossed
    // halfway, so y is 2.
    const Case cases[] = {
        {{0, 0, 0}, {2, 0, 0}, {1, 5, -1}, {1, 5, 1}, true, {1, 0, 0}},
        {{0, 0, 0}, {2, 0, 0}, {0, 0, 1}, {2, 0, 1}, false, {0, 0, 0}},   // parallel
        {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, false, {0, 0, 0}},   // collinear
        {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 5}, true, {2, 0, 0}},    // touching at an end
        {{0, 0, 0}, {2, 4, 0}, {1, 0, -1}, {1, 0, 1}, true, {1, 2, 0}},   // y follows segment a
        {{0, 0, 0}, {2, 0, 0}, {3, 0, -1}, {3, 0, 1}, false, {0, 0, 0}},  // beyond a's end
        {{0, 0, 0}, {2, 0, 0}, {1, 0, 1}, {1, 0, 3}, false, {0, 0, 0}},   // beyond b's end
    };
    for (const Case& c : cases) {
        // Starts from a value that no row expects, so a miss that left the output unwritten would
        // fail.
        Vector3 hit{9, 9, 9};
        EXPECT_EQ(H::Physics::LineLineIntersection(c.a1, c.a2, c.b1, c.b2, hit), c.hit);
        ExpectNear(hit, c.at);
    }
}

TEST_F(HelperLibraryTest, MathAndVectorFormulas) {
    // 5 is halfway through 0..10 and lands halfway through 100..200. 15 is one and a half ranges
    // in and gives 250, as the result is not clamped.
    EXPECT_FLOAT_EQ(H::Math::ReMap(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(H::Math::ReMap(15, 0, 10, 100, 200), 250);
    EXPECT_FALSE(std::isfinite(H::Math::ReMap(1, 2, 2, 0, 1)));
    // The values fit a parameter counted in whole turns. 0.125 is 45 degrees, giving x = 2 *
    // 0.7071 = 1.4142; y runs at twice that angle, and 90 degrees gives the full height of 1, on
    // the negative side.
    const Vector2 eight = H::Vector::SampleFromEightShape({2, 1}, 0.125f);
    EXPECT_NEAR(eight.x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(eight.y, -1, 1e-5f);
    ExpectNear(H::Vector::RotatePointAroundPivot({1, 0, 0}, {0, 0, 0}, Vector3{0, 90, 0}), {0, 0, -1});
    // A local point is already measured from the pivot, so the pivot at (5, 5, 5) does not enter
    // the result.
    ExpectNear(Tandrel::Helper::RotateLocalPointAroundPivot({1, 0, 0}, {5, 5, 5}, Vector3{0, 90, 0}),
               {0, 0, -1});
    EXPECT_FLOAT_EQ(H::Vector::DistanceXZ({0, 7, 0}, {3, -2, 4}), 5);
    EXPECT_FLOAT_EQ(H::Vector::DistanceXY({0, 0, 7}, {3, 4, -2}), 5);
    ExpectNear(H::Vector::AngleToDirectionXZ(pw::engine::math::kPi / 2), {0, 0, 1});
    EXPECT_NEAR(H::Vector::DirectionXYToAngle({0, -1, 0}), -pw::engine::math::kPi / 2, 1e-6f);
}

TEST_F(HelperLibraryTest, RandomHelpersStayInRangeWithTheRightSpread) {
    core::Random::Seed(7);
    const int n = 20000;
    double sum = 0, sq = 0;
    int plus = 0, trues = 0;
    for (int i = 0; i < n; ++i) {
        const float v = H::Random::GetGaussianDistributedRange(0, 7);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 7);
        sum += v;
        sq += v * v;
        plus += H::Random::Sign() > 0;
        trues += H::Random::Bool();
        EXPECT_NEAR(H::Random::OnUnitCircle().Magnitude(), 1, 1e-5f);
    }
    const double mean = sum / n, spread = std::sqrt(sq / n - mean * mean);
    // The mean is the middle of 0..7 and the spread is a seventh of its width. Over 20000 draws
    // the mean's own error is about 1 / sqrt(20000) = 0.007, so 0.03 leaves roughly four times
    // that.
    EXPECT_NEAR(mean, 3.5, 0.03);
    EXPECT_NEAR(spread, 1.0, 0.03);
    EXPECT_NEAR(plus / double(n), 0.5, 0.02);
    EXPECT_NEAR(trues / double(n), 0.5, 0.02);
}

TEST_F(HelperLibraryTest, GridRowsAndColumns) {
    Grid2D<int> grid(2, 3);
    // Each cell holds ten times its row plus its column, so a swapped or shifted index shows in
    // the value: 12 is row 1, column 2.
    for (size_t r = 0; r < 2; ++r)
        for (size_t c = 0; c < 3; ++c) grid.at(r, c) = static_cast<int>(10 * r + c);
    EXPECT_EQ(Extensions::GetRowCopy(grid, 1), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(Extensions::GetColumnCopy(grid, 2), (std::vector<int>{2, 12}));
    EXPECT_EQ(Tandrel::Helper::GetColumn(grid, 0), (std::vector<int>{0, 10}));
    EXPECT_THROW(Extensions::GetRowCopy(grid, 2), std::out_of_range);
    EXPECT_THROW(Tandrel::Helper::GetRow(grid, 5), std::out_of_range);
    EXPECT_THROW(Extensions::GetColumnCopy(grid, 3), std::out_of_range);
}

TEST_F(HelperLibraryTest, ShufflesGiveEveryOrderEvenlyAndLeaveShortListsAlone) {
    core::Random::Seed(11);
    std::map<std::vector<int>, int> list, array, helper;
    // Three elements have six orders, so an even shuffle gives 12000 / 6 = 2000 of each. The
    // allowed 10 percent is 200, close to five standard deviations of about 41.
    const int n = 12000;
    for (int i = 0; i < n; ++i) {
        std::vector<int> a{0, 1, 2};
        Extensions::Shuffle(a);
        ++list[a];
        std::array<int, 3> b{0, 1, 2};
        Extensions::Shuffle(b);
        ++array[{b.begin(), b.end()}];
        std::vector<int> c{0, 1, 2};
        Tandrel::Helper::Shuffle(c);
        ++helper[c];
    }
    for (auto* counts : {&list, &array, &helper}) {
        // An order that did not turn up has no entry in the map, so the loop below could not
        // notice it; this size check does.
        ASSERT_EQ(counts->size(), 6u);
        for (auto& [order, count] : *counts)
            EXPECT_NEAR(count, n / 6, n / 6 * 0.1) << order[0] << order[1] << order[2];
    }
    // Zero or one element: untouched, and the first two forms draw nothing.
    core::Random::Seed(5);
    // This is the first number after seeding with 5. The same seed is set again before the
    // shuffles, and if either of them drew a number, the next draw would be a later one of the
    // sequence.
    const uint32_t expected = core::Random::NextUInt();
    core::Random::Seed(5);
    std::vector<int> one{4};
    Extensions::Shuffle(one);
    std::array<int, 1> single{4};
    Extensions::Shuffle(single);
    EXPECT_EQ(core::Random::NextUInt(), expected);
    EXPECT_EQ(one, std::vector<int>{4});
}

TEST_F(HelperLibraryTest, TransformExtensionsChangeOneComponent) {
    auto* parent = scene.CreateGameObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    auto* child = scene.CreateGameObject("Child", &parent->transform());
    child->transform().SetLocalPosition({1, 2, 3});
    Extensions::SetPositionY(child->transform(), 50);
    ExpectNear(child->transform().position(), {12, 50, 6});
    // World y = 50 under the parent's scale of 2 is local y = 25, which the next check reads;
    // setting x must leave y and z as they are.
    Extensions::SetLocalPositionX(child->transform(), -1);
    ExpectNear(child->transform().localPosition(), {-1, 25, 3});
    Extensions::SetLocalEulerAnglesY(child->transform(), 30);
    EXPECT_NEAR(child->transform().localEulerAngles().y, 30, 1e-3f);
    Extensions::SetLocalScaleZ(child->transform(), 4);
    ExpectNear(child->transform().localScale(), {1, 1, 4});
    auto* other = scene.CreateGameObject("Other");
    other->transform().SetPosition({3, 3, 3});
    // The object stood at (3, 3, 3). That world place is not kept: it moves to the new parent's
    // position and takes local scale 1.
    Extensions::SetParentAndResetTransform(other->transform(), &child->transform());
    EXPECT_EQ(other->transform().parent(), &child->transform());
    ExpectNear(other->transform().position(), child->transform().position());
    ExpectNear(other->transform().localScale(), {1, 1, 1});
}

TEST_F(HelperLibraryTest, BoundsOfRenderersAndCollidersAndDestroyingChildren) {
    auto* root = scene.CreateGameObject("Root");
    EXPECT_EQ(Extensions::CalculateCumulativeBoundsByRenderer(*root), Bounds{});
    auto make = [&](const char* name, Vector3 at, bool active) {
        auto* go = scene.CreateGameObject(name, &root->transform());
        go->transform().SetPosition(at);
        go->AddComponent<render::MeshFilter>();  // a unit box
        go->AddComponent<render::MeshRenderer>();
        go->AddComponent<pw::engine::physics::BoxCollider>();
        go->SetActive(active);
        return go;
    };
    make("A", {0, 0, 0}, true);
    make("B", {4, 0, 0}, true);
    // Were an inactive child counted, the minimum x would be -50.5 and not -0.5.
    make("Hidden", {-50, 0, 0}, false);
    const Bounds r = Extensions::CalculateCumulativeBoundsByRenderer(*root);
    ExpectNear(r.min(), {-0.5f, -0.5f, -0.5f});
    ExpectNear(r.max(), {4.5f, 0.5f, 0.5f});
    const Bounds c = Extensions::CalculateCumulativeBoundsByCollider(*root);
    ExpectNear(c.center, r.center);
    const Bounds h = Tandrel::Helper::CalculateCumulativeBounds({root, nullptr});
    ExpectNear(h.size(), r.size());
    // The hidden child is among the three, so inactive children are destroyed as well.
    Extensions::DestroyAllChildren(root->transform());
    EXPECT_EQ(root->transform().childCount(), 3) << "deferred to the end of the frame";
    engine.Step(1.0 / 60);
    EXPECT_EQ(root->transform().childCount(), 0);
}

// Reflect lists the members the JSON helpers read and write, and the order given here is the order
// of the keys in the text.
struct Settings {
    int level = 1;
    std::string name;
    std::vector<float> weights;
    static void Reflect(core::Fields<Settings>& f) {
        f.Field("level", &Settings::level)
            .Field("name", &Settings::name)
            .Field("weights", &Settings::weights);
    }
};

TEST_F(HelperLibraryTest, JsonTextRoundTripsARegisteredRecord) {
    Settings s{3, "Burger", {0.5f, 2}};
    const std::string text = Tandrel::Helper::Serialize(s);
    EXPECT_EQ(text, R"({"level":3,"name":"Burger","weights":[0.5,2.0]})");
    auto back = Tandrel::Helper::Deserialize<Settings>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->name, "Burger");
    EXPECT_EQ(back->weights, s.weights);
    core::Log::ResetCounts();
    // Broken syntax and a value of the wrong type both give an empty result, not a half-filled
    // record.
    EXPECT_FALSE(Tandrel::Helper::Deserialize<Settings>("{not json").has_value());
    EXPECT_FALSE(Tandrel::Helper::Deserialize<Settings>(R"({"level":"three"})").has_value());
    EXPECT_GE(core::Log::ErrorCount(), 1);
}

class ReflectionProbe : public pw::engine::ui::Button {};

TEST_F(HelperLibraryTest, ReflectionAnswersFromTheTypeRegistry) {
    // Registration comes first, because the lookups below answer from the registry and a type's
    // C++ declaration alone does not put it there.
    pw::engine::ui::RegisterUITypes();
    core::TypeRegistry::Register<ReflectionProbe>("Tandrel.Tests.ReflectionProbe");
    using R = H::Reflection::BaseType;
    // Asks for two bases in one call; the answer holds the types below either of them, such as
    // Button under Selectable and Image under Graphic.
    const auto derived = H::Reflection::GetInheritedClassTypes(
        {R::Of<pw::engine::ui::Selectable>(), R::Of<pw::engine::ui::Graphic>()});
    auto count = [&](const char* name) {
        return std::count_if(derived.begin(), derived.end(), [&](auto* d) { return d->name == name; });
    };
    EXPECT_EQ(count("Button"), 1);
    EXPECT_EQ(count("Tandrel.Tests.ReflectionProbe"), 1) << "derived through another derived type";
    EXPECT_EQ(count("Image"), 1);
    EXPECT_EQ(count("Selectable"), 0) << "a type does not derive from itself";
    EXPECT_EQ(count("Canvas"), 0);
    const std::string buttonName = core::DescOf<pw::engine::ui::Button>().name;
    auto made = H::Reflection::CreateInstanceFromTypeName<pw::engine::ui::Selectable>(buttonName);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<pw::engine::ui::Button*>(made.get()), nullptr);
    EXPECT_NE(H::Reflection::CreateInstanceFromTypeName<core::Component>("No.Such.Type", buttonName), nullptr)
        << "the fallback name";
    EXPECT_EQ(H::Reflection::CreateInstanceFromTypeName<core::Component>("ReflectionProbe"), nullptr)
        << "full names only";
    EXPECT_NE(H::Reflection::CreateInstanceFromTypeName<ReflectionProbe>("Tandrel.Tests.ReflectionProbe"),
              nullptr);
    // Button is registered but is not a Graphic, so the result is null. The counter is cleared
    // first to show that this one call logs one error.
    core::Log::ResetCounts();
    EXPECT_EQ(H::Reflection::CreateInstanceFromTypeName<pw::engine::ui::Graphic>(buttonName), nullptr);
    EXPECT_EQ(core::Log::ErrorCount(), 1) << "a type of another kind is reported";
}

}  // namespace
