// The input handler driven by scripted touches: swipes and their thresholds in inches and pixels,
// the joystick (floating and fixed centre, dead zone), pointer ray casts, drags measured by rays,
// and the mends (dpi 0, drag time 0, no camera, separate last positions).
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/render/DebugLines.h"
#include "tests/support/EngineFixture.h"
#include "utility/InputHandler.h"

namespace {

using namespace pw::engine;
using math::Vector2;
using math::Vector3;
using Tandrel::Utility::GenericUtilities::InputHandler;
using Tandrel::Utility::GenericUtilities::SwipeDirection;

// Half a second is a power of two, so summed times carry no rounding.
constexpr double kDt = 0.5;  // exact times, so threshold edges are exact

// Sets up a 1080 by 1920 screen at 100 dpi, a camera at z = -10 and a box two units wide at the
// origin, so 100 px are one inch and the middle of the screen looks at the box. Results are read
// through InputHandler's static members, while settings are changed on the component in `handler`.
class InputHandlerTest : public pw::test::EngineTest {
protected:
    InputHandler* handler = nullptr;
    core::Camera* camera = nullptr;

    void SetUp() override {
        core::Screen::Set(1080, 1920, 100);
        input::Input::Reset();
        auto* cam = scene.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetLocalPosition({0, 0, -10});
        camera = cam->AddComponent<core::Camera>();
        auto* box = scene.CreateGameObject("Box");
        box->AddComponent<physics::BoxCollider>()->size = {2, 2, 2};
        // Made after the screen is set, so that the density is in place when the handler is
        // created; the zero dpi test makes a new handler for the same reason.
        handler = MakeHandler();
    }
    // Input, screen and time scale are process-wide; the frozen time test would otherwise stop the
    // clock for the tests after it.
    void TearDown() override {
        EngineTest::TearDown();
        input::Input::Reset();
        core::Screen::Set(1080, 1920, 0);
        core::Time::SetTimeScale(1);
    }
    InputHandler* MakeHandler() { return scene.CreateGameObject("Input")->AddComponent<InputHandler>(); }
    // Plays `steps` ("+T verb ..." lines, T seconds from now) and steps `frames` frames of kDt.
    void Play(const std::string& steps, int frames) {
        std::istringstream in(steps);
        std::ostringstream script;
        // Unscaled time, so that a script also plays while the time scale is 0.
        double now = core::Time::unscaledTimeAsDouble();
        for (std::string line; std::getline(in, line);) {
            // Take "+0.5 down 100 100" at time 2: substr skips the plus, stod reads 0.5 and stops
            // at the space, and the rest is copied, giving "at 2.5 down 100 100".
            double t = std::stod(line.substr(1));
            script << "at " << now + t << line.substr(line.find(' ')) << "\n";
        }
        std::string error;
        auto p = input::ScriptPlayer::Parse(script.str(), "test", error);
        ASSERT_NE(p, nullptr) << error;
        // A finger left down by one script stays down for the next; the joystick test uses this to
        // move it on.
        engine.GetOrAddService<input::InputService>().SetScript(std::move(p));
        Step(frames, kDt);
    }
    // A press at (100, 100) and a release `d` pixels away half a second later; the swipe of that frame.
    SwipeDirection Swipe(Vector2 d) {
        std::ostringstream s;
        s << "+0.5 down 100 100\n+1.0 up " << 100 + d.x << " " << 100 + d.y << "\n";
        Play(s.str(), 2);
        SwipeDirection got = InputHandler::SwipeDirection;
        Step(1, kDt);
        EXPECT_EQ(InputHandler::SwipeDirection, SwipeDirection::None);  // one frame only
        return got;
    }
};

TEST_F(InputHandlerTest, SwipesAndTheirInchThreshold) {
    // Speed is the length of the drag over time and must exceed 3 inches per second. 150 px in
    // half a second is exactly 3, so no swipe; 151 px gives 3.02. (120, 120) passes on its length
    // of 169.7 px, or 3.39 inches per second, though each axis alone has 2.4; equal axes count as
    // vertical.
    struct Case {
        Vector2 drag;  // pixels over 0.5 s at 100 dpi: 150 px is 3 inches per second
        SwipeDirection want;
    } cases[] = {
        {{150, 0}, SwipeDirection::None},     {{151, 0}, SwipeDirection::Right},
        {{-151, 0}, SwipeDirection::Left},    {{0, 200}, SwipeDirection::Up},
        {{10, -200}, SwipeDirection::Down},   {{120, 120}, SwipeDirection::Up},
        {{-120, -120}, SwipeDirection::Down}, {{0, 0}, SwipeDirection::None},
    };
    for (const Case& c : cases) EXPECT_EQ(Swipe(c.drag), c.want) << c.drag.x << "," << c.drag.y;
    EXPECT_EQ(InputHandler::DragVector(), Vector2(0, 0));
    // Too slow for a swipe, yet the drag's figures stay readable after the release: 60 px in 0.5 s
    // is 120 px/s, or 1.2 inches per second.
    Swipe({60, 0});
    EXPECT_EQ(InputHandler::DragVector(), Vector2(60, 0));
    EXPECT_FLOAT_EQ(InputHandler::DragMovementTime(), 0.5f);
    EXPECT_EQ(InputHandler::DragVelocityPixels(), Vector2(120, 0));
    EXPECT_EQ(InputHandler::DragVelocityInches(), Vector2(1.2f, 0));
}

TEST_F(InputHandlerTest, PixelThreshold) {
    // In this mode the limit is in pixels per second and again must be exceeded: 400 px in half a
    // second is 800 and fails, 401 px is 802 and passes.
    handler->distanceType = InputHandler::DistanceType::Pixels;
    EXPECT_EQ(Swipe({400, 0}), SwipeDirection::None);  // 800 px/s exactly
    EXPECT_EQ(Swipe({401, 0}), SwipeDirection::Right);
}

TEST_F(InputHandlerTest, FrozenTimeGivesNoVelocityAndNoSwipe) {
    // The script still advances, but the drag is timed in scaled time and lasts 0 s. The
    // velocities are then zero instead of the result of a division by zero, and even 900 px is no
    // swipe.
    core::Time::SetTimeScale(0);
    EXPECT_EQ(Swipe({900, 0}), SwipeDirection::None);
    EXPECT_EQ(InputHandler::DragMovementTime(), 0.0f);
    EXPECT_EQ(InputHandler::DragVelocityPixels(), Vector2::zero());
    EXPECT_EQ(InputHandler::DragVelocityInches(), Vector2::zero());
}

TEST_F(InputHandlerTest, ZeroDpiFallsBackToTheCustomDensity) {
    // The old handler has to be gone first, as a second instance removes itself.
    scene.DestroyImmediate(&handler->gameObject());
    core::Screen::Set(1080, 1920, 0);
    handler = MakeHandler();
    EXPECT_EQ(InputHandler::ScreenDPI, 326.0f);
    EXPECT_EQ(InputHandler::GetScreenDPI(), 326.0f);
    Play("+0.5 down 500 500\n+1.0 move 600 500\n", 2);
    ASSERT_TRUE(InputHandler::IsActiveJoystick);
    EXPECT_GT(InputHandler::GetJoystickInput().x, 0.0f);  // radius 163 px, not 0
    EXPECT_EQ(Swipe({0, 0}), SwipeDirection::None);
}

TEST_F(InputHandlerTest, JoystickDebugViewDrawsTwoScreenCirclesInDebugRuns) {
    core::Application::SetDebugBuild(false);
    render::DebugLines::Clear();
    Play("+0.5 down 500 500\n+1.0 move 600 500\n", 2);
    EXPECT_EQ(render::DebugLines::AddedCount(), 0);  // not a debug run
    Play("+0.5 up 600 500\n", 1);

    core::Application::SetDebugBuild(true);
    render::DebugLines::Clear();
    Play("+0.5 down 500 500\n+1.0 move 600 500\n", 2);
    core::Application::SetDebugBuild(false);
    ASSERT_TRUE(InputHandler::IsActiveJoystick);
    const auto& lines = render::DebugLines::Lines();
    // Checked before the indexing below: the size is unsigned, and with fewer than 64 lines the
    // subtraction would wrap around.
    ASSERT_GE(lines.size(), 64u);
    ASSERT_EQ(lines.size() % 64, 0u);  // two circles of 32 segments a frame
    // The last frame's: radius 50 px around the centre (550, 500), 10 px around the knob (600, 500),
    // on screen, just in front of the camera.
    struct Circle {
        Vector2 center;
        float radius;
    };
    const Circle circles[] = {{{550, 500}, 50}, {{600, 500}, 10}};
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < 32; ++i) {
            // Picks from the last 64 lines: the first 32 are the joystick's ring, the next 32 the
            // knob's.
            const auto& line = lines[lines.size() - 64 + c * 32 + i];
            for (Vector3 end : {line.from, line.to}) {
                // Projects the world-space end back to pixels, where it must lie one radius from
                // the circle's centre.
                Vector3 screen = camera->WorldToScreenPoint(end);
                EXPECT_NEAR((Vector2(screen.x, screen.y) - circles[c].center).Magnitude(), circles[c].radius,
                            0.05f);
                EXPECT_NEAR(screen.z, camera->nearClipPlane + 0.01f, 1e-3f);
            }
        }
    Play("+0.5 up 600 500\n", 1);
    render::DebugLines::Clear();
}

TEST_F(InputHandlerTest, JoystickFloatingAndFixedCentre) {
    // 100 dpi: radius 50 px, dead zone 5 px. A finger 1 inch from the centre.
    Play("+0.5 down 500 500\n+1.0 move 600 500\n", 2);
    // The centre is pulled along behind the finger to 600 - 50 = 550, so the input is (600 - 550)
    // / 50 = 1.
    EXPECT_EQ(InputHandler::JoystickCenter, Vector2(550, 500));
    EXPECT_EQ(InputHandler::JoystickPosition, Vector2(600, 500));
    EXPECT_EQ(InputHandler::GetJoystickInput(), Vector2(1, 0));
    EXPECT_FLOAT_EQ(InputHandler::GetHorizontal(), 1.0f);
    EXPECT_EQ(InputHandler::Get3DInput(), Vector3(1, 0, 0));
    Vector2 c, k;
    float r = 0, kr = 0;
    ASSERT_TRUE(InputHandler::JoystickDebugCircles(c, r, k, kr));
    EXPECT_FLOAT_EQ(r, 50.0f);
    EXPECT_FLOAT_EQ(kr, 10.0f);
    Play("+0.5 up 600 500\n", 1);
    EXPECT_FALSE(InputHandler::IsActiveJoystick);
    EXPECT_EQ(InputHandler::GetJoystickInput(), Vector2::zero());

    handler->isFloatingJoystickCenterPoint = false;
    Play("+0.5 down 500 500\n+1.0 move 600 500\n", 2);
    EXPECT_EQ(InputHandler::JoystickCenter, Vector2(500, 500));
    EXPECT_EQ(InputHandler::JoystickPosition, Vector2(550, 500));  // stops on the rim
    Play("+0.5 move 505 500\n", 1);
    EXPECT_EQ(InputHandler::GetJoystickInput(), Vector2::zero());  // 0.05 inch: dead zone
    Play("+0.5 move 500 494\n", 1);
    // Six pixels are past the dead zone of five, and the input is the plain ratio -6 / 50 = -0.12;
    // it is not rescaled to start from 0 at the edge of the zone.
    EXPECT_TRUE(math::Approximately(InputHandler::GetJoystickInput(), Vector2(0, -0.12f)));
    EXPECT_FLOAT_EQ(InputHandler::GetVertical(), -0.12f);
}

TEST_F(InputHandlerTest, QueriesWithoutATouch) {
    Step(1, kDt);
    EXPECT_EQ(InputHandler::GetMousePosition(), Vector3::zero());
    EXPECT_FALSE(InputHandler::GetMouseButtonDown() || InputHandler::GetMouseButton() ||
                 InputHandler::GetMouseButtonUp());
    EXPECT_FALSE(InputHandler::IsPointerOverWorldObject());
    physics::RaycastHit hit;
    // A leftover value, to show that a failed cast clears the hit it is given.
    hit.distance = 7;
    EXPECT_FALSE(InputHandler::RaycastWithMousePosition(hit, 100));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(InputHandler::DeltaMousePosition, Vector2::zero());
}

TEST_F(InputHandlerTest, PointerRayCastsAndNoCamera) {
    // This is the middle of the screen, so the ray runs straight at the box. It starts at z = -10
    // + 0.3 = -9.7 and meets the front face at z = -1, 8.7 away, which is why a reach of 5 falls
    // short below.
    Play("+0.5 down 540 960\n", 1);
    physics::RaycastHit hit;
    ASSERT_TRUE(InputHandler::RaycastWithMousePosition(hit, 100));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Box");
    EXPECT_NEAR(hit.distance, 8.7f, 1e-3f);  // from the near plane at 0.3
    EXPECT_TRUE(InputHandler::RaycastWithMousePosition(100, 1u << 0));
    EXPECT_FALSE(InputHandler::RaycastWithMousePosition(100, 1u << 5));
    EXPECT_FALSE(InputHandler::RaycastWithMousePosition(hit, 5));
    auto* box = scene.Find("Box")->GetComponent<physics::Collider>();
    EXPECT_TRUE(InputHandler::RaycastWithMousePosition(hit, 100, box));
    // An offset of 3 inches (300 px at 100 dpi) moves the point off the box.
    EXPECT_FALSE(InputHandler::RaycastWithMousePosition(Vector3(3, 0, 0), hit, 100));
    EXPECT_TRUE(InputHandler::IsPointerOverWorldObject());
    // A pointer over the UI hides the world object beneath it. The query is static, so it is taken
    // out again right after the check.
    InputHandler::SetPointerOverUIQuery([] { return true; });
    EXPECT_FALSE(InputHandler::IsPointerOverWorldObject());
    InputHandler::SetPointerOverUIQuery(nullptr);

    scene.DestroyImmediate(&camera->gameObject());
    EXPECT_FALSE(InputHandler::RaycastWithMousePosition(hit, 100));
    EXPECT_EQ(hit.collider, nullptr);
    // Preset to ones, so that the zero below proves the failed call writes its output.
    Vector3 delta{1, 1, 1};
    EXPECT_FALSE(
        InputHandler::DeltaWorldPositionWithRayForFrame(delta, hit, 100, physics::LayerMask::kEverything));
    EXPECT_EQ(delta, Vector3::zero());
}

// Calls the ray drags from its own Update, after the handler's per-frame step.
class DragProbe : public core::Component {
public:
    std::vector<std::pair<bool, Vector3>> screen, world, frame;
    std::vector<Vector2> perFrame;
    void Update() override {
        physics::RaycastHit hit;
        Vector3 d;
        // Both ray drags run in the same frame and each must see the full movement, so they cannot
        // share one last position.
        bool ok = InputHandler::DeltaScreenPositionWithRay(d, hit, 100, physics::LayerMask::kEverything);
        screen.emplace_back(ok, d);
        ok = InputHandler::DeltaWorldPositionWithRay(d, hit, 100, physics::LayerMask::kEverything);
        world.emplace_back(ok, d);
        perFrame.push_back(InputHandler::DeltaMousePosition);
    }
};

TEST_F(InputHandlerTest, RayDragsAndThePerFrameStepBothSeeTheMovement) {
    auto* probe = scene.CreateGameObject("Probe")->AddComponent<DragProbe>();
    Step(1, kDt);
    // Drops the entries of the first step, so that index 0 is the press.
    probe->screen.clear(), probe->world.clear(), probe->perFrame.clear();
    Play("+0.5 down 540 960\n+1.0 move 570 960\n+1.5 move 600 960\n+2.0 up 600 960\n", 4);
    ASSERT_EQ(probe->screen.size(), 4u);
    EXPECT_EQ(probe->screen[0], std::make_pair(false, Vector3::zero()));
    // The screen drag reports movement since the previous frame: 30 px each time, not 60 on the
    // second move.
    EXPECT_EQ(probe->screen[1], std::make_pair(true, Vector3(30, 0, 0)));
    EXPECT_EQ(probe->screen[2], std::make_pair(true, Vector3(30, 0, 0)));
    EXPECT_EQ(probe->screen[3], std::make_pair(false, Vector3::zero()));  // released: the drag ended
    EXPECT_EQ(probe->perFrame[1], Vector2(30, 0));
    EXPECT_EQ(probe->perFrame[2], Vector2(30, 0));
    // World drag across the box's front face (z = -1): grows along x.
    EXPECT_TRUE(probe->world[0].first);
    EXPECT_EQ(probe->world[0].second, Vector3::zero());
    // The world drag is measured from the point pressed, so it adds up over the frames.
    EXPECT_GT(probe->world[2].second.x, probe->world[1].second.x);
    EXPECT_GT(probe->world[1].second.x, 0.0f);
    EXPECT_NEAR(probe->world[2].second.y, 0.0f, 1e-4f);
    EXPECT_NEAR(probe->world[2].second.z, 0.0f, 1e-4f);
    EXPECT_EQ(probe->world[3], probe->world[2]);  // the release keeps the drag's last world point
}

TEST_F(InputHandlerTest, ASecondInstanceRemovesItself) {
    InputHandler* second = MakeHandler();
    // Taken now, because `second` dangles once the component has removed itself; the Ref below
    // turns false instead.
    core::GameObject& secondObject = second->gameObject();  // stays; only the component goes
    core::Ref<InputHandler> secondRef(second);
    Step(1, kDt);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(secondObject.GetComponent<InputHandler>(), nullptr);
    EXPECT_NE(handler->gameObject().GetComponent<InputHandler>(), nullptr);
}

}  // namespace
