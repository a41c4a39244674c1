// Rect layout: anchors, pivots, offsets, nesting, canvas scaling and screen-point conversions.
#include <cmath>

#include "engine/core/Types.h"
#include "engine/ui/UITypes.h"
#include "tests/engine/ui/UITestScene.h"

namespace pw::test {
namespace {

using engine::math::Rect;
using engine::math::Vector3;

// Checks where rects end up, from single anchors and pivots through nested and rotated rects to
// whole canvases on different screens. The usual path is to build a rect under a canvas, change
// something, and compare its edges with numbers worked out by hand. Some tests set fields or the
// screen size directly and depend on a Layout call to bring the rects up to date. Most comparisons
// share this tolerance, which absorbs floating-point rounding.
constexpr float kTol = 1e-2f;

// Takes the four edges instead of position and size, so an expectation reads as left, bottom,
// right, top.
void ExpectRect(const Rect& r, float xMin, float yMin, float xMax, float yMax) {
    EXPECT_NEAR(r.xMin(), xMin, kTol);
    EXPECT_NEAR(r.yMin(), yMin, kTol);
    EXPECT_NEAR(r.xMax(), xMax, kTol);
    EXPECT_NEAR(r.yMax(), yMax, kTol);
}

// The rect of `rt` in its parent's local space (no rotation or scale).
Rect InParent(const ui::RectTransform& rt) {
    // The rect is measured from the pivot and the local position is where that pivot sits, so
    // their sum gives the edges. A 100 by 50 rect with a central pivot at (30, -20) starts at (30
    // - 50, -20 - 25) = (-20, -45).
    const Rect r = rt.rect();
    const Vector3 p = rt.localPosition();
    return Rect(p.x + r.x, p.y + r.y, r.width, r.height);
}

// One placement with the edges it should produce. The name also serves as the object's name and as
// the trace shown on failure.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    float xMin, yMin, xMax, yMax;  // in the parent, whose rect is (-500,-250)..(500,250)
};

class LayoutTest : public UITest {};

TEST_F(LayoutTest, AnchorsAndPivotsPlaceRectsInTheParent) {
    // The size is added to the distance between the anchors. For the stretched row with insets the
    // width is 1000 - 40 = 960 and the height 500 - 20 = 480. Centred on (5, -5), that spans -475
    // to 485 and -245 to 235. Where both anchors coincide, the distance is zero and the size is
    // the rect's own.
    const AnchorCase cases[] = {
        {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, -50, -25, 50, 25},
        {"centre point moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {100, 50}, -20, -45, 80, 5},
        {"bottom-left point, pivot corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, -490, -230, -390, -180},
        {"top-right point, pivot corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, 390, 180, 490, 230},
        {"top centre, pivot top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {200, 80}, -100, 70, 100, 150},
        {"stretched, no insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, -500, -250, 500, 250},
        {"stretched, insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, -5}, {-40, -20}, -475, -245, 485, 235},
        {"stretched, pivot corner", {0, 0}, {1, 1}, {0, 0}, {10, 10}, {-20, -20}, -490, -240, 490, 240},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 120}, -500, -250, 500, -130},
        {"right half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 0, -250, 500, 250},
    };
    ui::Canvas* canvas = MakeCanvas("Canvas");
    // Fixed at 1000 by 500, so the expected edges do not depend on the screen.
    auto* parent = MakeRect("Parent", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1000, 500});
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rt = MakeRect(c.name, parent, c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);
        ExpectRect(InParent(*rt), c.xMin, c.yMin, c.xMax, c.yMax);
        // Offsets are the edges' distances from their anchor corners.
        const Vector2 aMin{-500 + 1000 * c.anchorMin.x, -250 + 500 * c.anchorMin.y};
        const Vector2 aMax{-500 + 1000 * c.anchorMax.x, -250 + 500 * c.anchorMax.y};
        // For the stretched row with insets, the minimum offset is (25, 5) and the maximum (-15,
        // -15). An edge that lies inside its anchor corner therefore has a positive minimum or a
        // negative maximum offset.
        EXPECT_NEAR(rt->offsetMin().x, c.xMin - aMin.x, kTol);
        EXPECT_NEAR(rt->offsetMin().y, c.yMin - aMin.y, kTol);
        EXPECT_NEAR(rt->offsetMax().x, c.xMax - aMax.x, kTol);
        EXPECT_NEAR(rt->offsetMax().y, c.yMax - aMax.y, kTol);
    }
}

TEST_F(LayoutTest, OffsetsAndEdgeInsetsMoveOnlyTheEdgesAsked) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    auto* parent = MakeRect("Parent", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1000, 500});
    // The uneven pivot makes the test stricter: moving one edge changes the size, and the position
    // must shift by a share that depends on the pivot for the opposite edge to stay put.
    auto* rt = MakeRect("R", parent, {0, 0}, {1, 1}, {}, {}, {0.3f, 0.7f});
    rt->SetOffsetMin({20, 30});
    ExpectRect(InParent(*rt), -480, -220, 500, 250);
    rt->SetOffsetMax({-40, -10});
    ExpectRect(InParent(*rt), -480, -220, 460, 240);
    // The arguments are insets in the order left, bottom, right, top, and each one pulls its edge
    // inwards.
    rt->SetStretched(1, 2, 3, 4);
    ExpectRect(InParent(*rt), -499, -248, 497, 246);

    auto* edge = MakeRect("Edge", parent, {}, {}, {}, {});
    // Each call settles one axis. Ten below the top at 250 with a height of 100 gives y 140 to
    // 240, and 20 in from the left at -500 with a width of 300 gives x -480 to -180.
    edge->SetInsetAndSizeFromParentEdge(ui::RectTransform::Edge::Top, 10, 100);
    edge->SetInsetAndSizeFromParentEdge(ui::RectTransform::Edge::Left, 20, 300);
    ExpectRect(InParent(*edge), -480, 140, -180, 240);
    edge->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Horizontal, 50);
    EXPECT_NEAR(edge->rect().width, 50, kTol);
}

TEST_F(LayoutTest, NestedRectsFollowTheirParentsSize) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    // A negative size on stretched anchors shrinks the rect evenly about its central pivot, so
    // half of each amount is lost on each side.
    auto* panel = MakeRect("Panel", &canvas->transform(), {0, 0}, {1, 1}, {}, {-100, -200});  // 50/100 insets
    auto* bar = MakeRect("Bar", panel, {0, 1}, {1, 1}, {0, 0}, {0, 200}, {0.5f, 1});
    // The icon hangs from the middle of the bar's right edge by its own right edge, 20 units in.
    auto* icon = MakeRect("Icon", bar, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {100, 100}, {1, 0.5f});
    auto corners = icon->GetWorldCorners();  // overlay canvas at 1080x1920: world = pixels
    // Corner 0 is the bottom left, 1 the top left and 2 the top right. The icon's middle height is
    // 1920 less the panel's inset of 100 and half the bar, 100, which is 1720.
    EXPECT_NEAR(corners[0].x, 1080 - 50 - 20 - 100, kTol);
    EXPECT_NEAR(corners[2].x, 1080 - 50 - 20, kTol);
    EXPECT_NEAR(corners[0].y, 1920 - 100 - 100 - 50, kTol);
    EXPECT_NEAR(corners[1].y, 1920 - 100 - 50, kTol);

    // Growing the panel moves what hangs from its edges.
    panel->SetSizeDelta({-100, -400});
    corners = icon->GetWorldCorners();
    EXPECT_NEAR(corners[1].y, 1920 - 200 - 50, kTol);
    EXPECT_NEAR(corners[2].x, 1080 - 50 - 20, kTol);
}

TEST_F(LayoutTest, MovingTheTransformKeepsAnchoredPositionInStep) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    // Anchored to the canvas's bottom-left corner, the rect has an anchored position that equals
    // its centre in screen pixels.
    auto* rt = MakeRect("R", &canvas->transform(), {0, 0}, {0, 0}, {100, 100}, {50, 50});
    // Moves through the plain transform setter, not through the anchored position, which must take
    // on the same shift.
    rt->SetLocalPosition(rt->localPosition() + Vector3{25, -10, 0});
    EXPECT_NEAR(rt->anchoredPosition().x, 125, kTol);
    EXPECT_NEAR(rt->anchoredPosition().y, 90, kTol);
    Layout();  // a full layout pass leaves it where it was moved
    EXPECT_NEAR(rt->ScreenCenter().x, 125, kTol);
    EXPECT_NEAR(rt->ScreenCenter().y, 90, kTol);
}

TEST_F(LayoutTest, PointInRectAfterRotationAndScale) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    auto* rt = MakeRect("R", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    // The turn is about the central pivot, so the rect's centre stays at (540, 960).
    rt->SetLocalEulerAngles({0, 0, 90});
    rt->SetLocalScale({2, 2, 1});
    const Vector2 c{540, 960};
    // A point relative to the rect's centre on screen, and whether it should count as a hit.
    struct Probe {
        Vector2 offset;
        bool inside;
    };
    // After turning 90 degrees and doubling, the rect spans 200 wide and 400 tall on screen.
    const Probe probes[] = {{{0, 0}, true},    {{0, 190}, true},    {{0, -190}, true},  {{90, 0}, true},
                            {{0, 210}, false}, {{110, 0}, false},   {{150, 0}, false},  {{-110, 10}, false},
                            {{95, 195}, true}, {{105, 195}, false}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.offset.x << "," << p.offset.y);
        // The half extents on screen are 100 and 200, so (95, 195) is just inside a corner and
        // (105, 195) just outside.
        EXPECT_EQ(rt->ContainsScreenPoint(c + p.offset), p.inside);
    }
    // Screen -> local -> screen is the identity; local axes turned with the rect.
    Vector2 local;
    // Undoing the 90 degree turn takes (-40, 60) to (60, 40), and undoing the doubling gives (30,
    // 20).
    ASSERT_TRUE(rt->ScreenPointToLocalPoint(c + Vector2{-40, 60}, local));
    EXPECT_NEAR(local.x, 30, kTol);
    EXPECT_NEAR(local.y, 20, kTol);
    const Vector2 back = rt->LocalToScreenPoint(local);
    EXPECT_NEAR(back.x, c.x - 40, kTol);
    EXPECT_NEAR(back.y, c.y + 60, kTol);
    // The rect's bounds on screen after the turn: 540 minus and plus 100, and 960 minus and plus
    // 200.
    const Rect bounds = rt->ScreenRect();
    ExpectRect(bounds, 440, 760, 640, 1160);
}

// A screen size and match value with the expected scale and canvas size. The canvas size is the
// screen size divided by the scale.
struct ScaleCase {
    int width, height;
    float match;
    float scale;
    float canvasW, canvasH;
};

class CanvasScalerTest : public UITest {};

TEST_F(CanvasScalerTest, ReferenceResolutionScalingAcrossScreens) {
    // The reference is 1080 by 1920. A match of 0 scales by width and 1 by height. The last row
    // blends the ratios 1.778 and 0.5625 to exactly 1, which is their geometric mean; a plain
    // average would be about 1.17.
    const ScaleCase cases[] = {
        {720, 1280, 0, 720.0f / 1080, 1080, 1920},   {720, 1280, 1, 720.0f / 1080, 1080, 1920},
        {1080, 1920, 0, 1, 1080, 1920},              {1080, 1920, 1, 1, 1080, 1920},
        {1440, 3040, 0, 1440.0f / 1080, 1080, 2280}, {1440, 3040, 1, 3040.0f / 1920, 909.47f, 1920},
        {1920, 1080, 0, 1920.0f / 1080, 1080, 607.5f}, {1920, 1080, 1, 1080.0f / 1920, 3413.33f, 1920},
        {1920, 1080, 0.5f, 1, 1920, 1080},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        // The screen is set before the canvas is made, so the canvas picks up the new size without
        // a separate layout call.
        engine::core::Screen::Set(c.width, c.height, 0);
        ui::Canvas* canvas = MakeCanvas("Canvas", 0, c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas->canvasSize().x, c.canvasW, kTol);
        EXPECT_NEAR(canvas->canvasSize().y, c.canvasH, kTol);
        // A button hanging from the top centre keeps its canvas-unit placement, scaled on screen.
        auto* b = MakeRect("Button", &canvas->transform(), {0.5f, 1}, {0.5f, 1}, {0, -100}, {400, 200}, {0.5f, 1});
        const Rect r = b->ScreenRect();
        const float s = c.scale;
        // The button's top is 100 units below the screen's top and its bottom 300 below. At 720 by
        // 1280 the scale is 2/3, so it spans y 1080 to about 1213.
        ExpectRect(r, c.width / 2.0f - 200 * s, c.height - 300 * s, c.width / 2.0f + 200 * s, c.height - 100 * s);
        // A stretched background covers the screen exactly.
        auto* bg = MakeRect("Background", &canvas->transform(), {0, 0}, {1, 1}, {}, {});
        ExpectRect(bg->ScreenRect(), 0, 0, static_cast<float>(c.width), static_cast<float>(c.height));
        // Removes the canvas with its children, so each case begins with a fresh one.
        scene.DestroyImmediate(&canvas->gameObject());
    }
}

TEST_F(CanvasScalerTest, ScreenChangesRelayoutOnTheNextPass) {
    ui::Canvas* canvas = MakeCanvas("Canvas", 0, 1);
    auto* bg = MakeRect("Background", &canvas->transform(), {0, 0}, {1, 1}, {}, {});
    engine::core::Screen::Set(720, 1280, 0);
    // Setting the screen size is followed by this pass before the rects are read, because the new
    // size takes effect here.
    Layout();
    ExpectRect(bg->ScreenRect(), 0, 0, 720, 1280);
    // Height decides the scale at match 1, but the screen has the reference's proportions, so 1280
    // / 1920 equals 720 / 1080.
    EXPECT_NEAR(canvas->scaleFactor(), 720.0f / 1080, 1e-4f);
}

TEST_F(CanvasScalerTest, CameraCanvasMapsItsCornersToTheScreenCorners) {
    auto* camGo = scene.CreateGameObject("UICamera");
    auto* cam = camGo->AddComponent<engine::core::Camera>();
    // An off-centre and tilted camera makes world coordinates differ from pixels, so the corners
    // match only if the canvas follows the camera's pose.
    camGo->transform().SetPosition({3, 2, -10});
    camGo->transform().SetEulerAngles({10, 20, 0});
    ui::Canvas* canvas = MakeCanvas("Canvas");
    canvas->renderMode = ui::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 5;
    // The mode, camera and distance are plain field writes, and the layout pass applies them
    // before the background is measured.
    Layout();
    EXPECT_EQ(canvas->eventCamera(), cam);
    auto* bg = MakeRect("Background", &canvas->transform(), {0, 0}, {1, 1}, {}, {});
    const auto corners = bg->GetWorldCorners();
    // In the order of the world corners: bottom left, top left, top right, bottom right.
    const Vector2 screenCorners[4] = {{0, 0}, {0, 1920}, {1080, 1920}, {1080, 0}};
    for (int i = 0; i < 4; ++i) {
        const Vector2 s = bg->WorldToScreenPoint(corners[i]);
        // Half a pixel is allowed here because the points go through the camera's projection.
        EXPECT_NEAR(s.x, screenCorners[i].x, 0.5f);
        EXPECT_NEAR(s.y, screenCorners[i].y, 0.5f);
    }
    auto* button = MakeRect("Button", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    EXPECT_TRUE(button->ContainsScreenPoint({540, 960}));
    // The button covers x 440 to 640 and y 860 to 1060, so this point is five pixels inside its
    // corner, and the next one is ten pixels past its right edge.
    EXPECT_TRUE(button->ContainsScreenPoint({635, 1055}));
    EXPECT_FALSE(button->ContainsScreenPoint({650, 960}));
}

TEST_F(LayoutTest, UITypesAreRegisteredWithTheirFields) {
    ui::RegisterUITypes();
    const engine::core::TypeDesc* rt = engine::core::TypeRegistry::Find("RectTransform");
    ASSERT_TRUE(rt);
    EXPECT_TRUE(rt->isTransform);
    // The factory returns an owning pointer through a base type, so the cast checks which class
    // was really built.
    auto made = rt->createComponent();
    EXPECT_TRUE(dynamic_cast<ui::RectTransform*>(made.get()));
    EXPECT_TRUE(rt->FindField("anchorMin") && rt->FindField("sizeDelta") && rt->FindField("pivot"));
    const engine::core::TypeDesc* image = engine::core::TypeRegistry::Find("Image");
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->FindField("color") && image->FindField("sprite") && image->FindField("fillAmount"));
    for (const char* name : {"Canvas", "CanvasScaler", "CanvasGroup", "RawImage", "Text", "Button", "Toggle",
                             "ToggleGroup", "Slider", "RectMask", "Shadow", "Outline", "EventSystem"}) {
        SCOPED_TRACE(name);
        const engine::core::TypeDesc* d = engine::core::TypeRegistry::Find(name);
        ASSERT_TRUE(d);
        // Checks that a factory is registered for the type, without calling it.
        EXPECT_TRUE(d->createComponent);
    }
}

// The layout pass lays out what bypassed the setters: a rect moved to a parent of another size,
// and fields a template wrote; a rect nobody touched keeps its layout untouched.
TEST_F(LayoutTest, LayoutPassLaysOutReparentedAndTemplateWrittenRects) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    auto* wide = MakeRect("Wide", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 400});
    auto* narrow = MakeRect("Narrow", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* fill = MakeRect("Fill", wide, {0, 0}, {1, 1}, {}, {});
    auto* still = MakeRect("Still", narrow, {0, 0}, {1, 1}, {}, {});
    Layout();
    EXPECT_NEAR(fill->rect().width, 800, kTol);
    // Moves the rect without keeping its world placement. Its width is still that of the old
    // parent until the pass runs, so it must report itself dirty.
    fill->SetParent(narrow, false);
    EXPECT_TRUE(fill->IsLayoutDirty());
    Layout();
    EXPECT_FALSE(fill->IsLayoutDirty());
    // Stretched to its parent without insets, the rect takes the new parent's 200 by 100.
    EXPECT_NEAR(fill->rect().width, 200, kTol);
    EXPECT_NEAR(fill->rect().height, 100, kTol);

    // A new rect whose fields are written through the type's field table, as templates write them.
    auto* badgeGo = scene.CreateGameObject("Badge", narrow, std::make_unique<ui::RectTransform>());
    auto* badge = static_cast<ui::RectTransform*>(&badgeGo->transform());
    const engine::core::TypeDesc& desc = engine::core::DescOf<ui::RectTransform>();
    // Looks the field up by name and writes to its address in the object. No setter runs, and the
    // named field must really hold a Vector2 for the cast to be right.
    auto write = [&](const char* field, Vector2 v) {
        *static_cast<Vector2*>(desc.FindField(field)->Of(badge)) = v;
    };
    write("anchorMin", {1, 1});
    write("anchorMax", {1, 1});
    write("pivot", {1, 1});
    write("sizeDelta", {50, 20});
    // No setter was called, so the rect has to recognise by itself that its fields have changed.
    EXPECT_TRUE(badge->IsLayoutDirty());
    const Vector3 stillAt = still->localPosition();
    Layout();
    // Anchors and pivot at the parent's top-right corner (100, 50) put a 50 by 20 badge at x 50 to
    // 100 and y 30 to 50.
    ExpectRect(InParent(*badge), 50, 30, 100, 50);
    // Compared exactly, without a tolerance, because the pass should not have touched this rect.
    EXPECT_EQ(still->localPosition(), stillAt);
    EXPECT_FALSE(still->IsLayoutDirty());
}

}  // namespace
}  // namespace pw::test
