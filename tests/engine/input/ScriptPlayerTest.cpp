// The script player: parse errors with line numbers, steps fed at their times, taps and clicks
// through the resolver hooks one frame apart, keys, the debug command, unresolved names.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptPlayer.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace pw::engine;
using input::Input;
using input::ScriptPlayer;
using input::TouchPhase;
using math::Vector2;

TEST(InputScriptParse, BadLinesNameTheirLine) {
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"at 1 down 540 960\nat 2 wiggle 3\n", 2},
        {"# header\n\nat x down 1 2\n", 3},
        {"at -1 down 1 2\n", 1},
        {"at 1 down 1\n", 1},
        {"at 1 down 1 2 3\n", 1},
        {"at 1 down finger 540 960\n", 1},
        {"at 1 tap ui Button\n", 1},
        {"at 1 click ui\n", 1},
        {"at 1 key Hyper\n", 1},
        {"at 1 debug toggle\n", 1},
        {"down 1 2\n", 1},
        {"at 1\n", 1},
        {"at 1 up 1 2\nat 2 up 1 2\nat nan up 1 2\n", 3},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ScriptPlayer::Parse(c.text, "s.txt", error), nullptr) << c.text;
        // rfind from position 0 can match nowhere but at the start, so the first case must begin
        // with "s.txt:2: ".
        EXPECT_EQ(error.rfind("s.txt:" + std::to_string(c.line) + ": ", 0), 0u) << error;
    }
}

TEST(InputScriptParse, GoodScriptWithCommentsAndFingers) {
    std::string error;
    auto p = ScriptPlayer::Parse(
        "# warm-up\n\n  at 1.5 down 540 960  # press\nat 1.6 move finger 2 600 960\nat 0.5 tap piece Front "
        "Wheel\n"
        "at 3 click ui PlayButton\nat 4 key F1\nat 5 debug show\nat 6 cancel 1 1\n",
        "s", error);
    ASSERT_NE(p, nullptr) << error;
    ASSERT_EQ(p->steps().size(), 7u);
    EXPECT_EQ(p->steps()[0].name, "Front Wheel");  // sorted by time, names keep their spaces
    EXPECT_EQ(p->steps()[0].line, 5);
    EXPECT_EQ(p->steps()[2].finger, 2);
    EXPECT_EQ(p->steps()[2].position, Vector2(600, 960));
    EXPECT_EQ(p->steps()[4].key, input::Key::F1);
    EXPECT_EQ(p->steps()[5].args, std::vector<std::string>{"show"});
    std::string missing;
    EXPECT_EQ(ScriptPlayer::LoadFile("/nonexistent/script.txt", missing), nullptr);
    EXPECT_NE(missing.find("/nonexistent/script.txt"), std::string::npos);
}

class InputScriptTest : public pw::test::EngineTest {
protected:
    void SetUp() override {
        // Input and the hooks are reached through static calls and can outlive a test, so both are
        // cleared before and after.
        Input::Reset();
        ScriptPlayer::ClearHooks();
    }
    void TearDown() override {
        ScriptPlayer::ClearHooks();
        Input::Reset();
        EngineTest::TearDown();
    }
    // A failed ASSERT here leaves this helper but not the calling test, which would then go on
    // without a script.
    void Play(const std::string& text) {
        std::string error;
        auto p = ScriptPlayer::Parse(text, "test", error);
        ASSERT_NE(p, nullptr) << error;
        engine.GetOrAddService<input::InputService>().SetScript(std::move(p));
    }
};

TEST_F(InputScriptTest, PointerStepsFireAtTheirTimes) {
    Play("at 0.1 down 540 960\nat 0.2 move 600 960\nat 0.3 up 600 960\n");
    StepSeconds(0.05);
    EXPECT_EQ(Input::touchCount(), 0);
    StepSeconds(0.05);  // t = 0.1
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    StepSeconds(0.1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(600, 960));
    StepSeconds(0.1);
    // A lifted finger can still be read in the frame where it ends.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(engine.GetService<input::InputService>()->script()->finished());
}

TEST_F(InputScriptTest, StepsRunOnWhileTheGameIsPaused) {
    Play("at 0.5 down 10 10\n");
    // At scale 0 game time stands still, so the step at 0.5 can fire only if the player counts
    // unscaled time.
    core::Time::SetTimeScale(0);
    StepSeconds(0.5);
    EXPECT_EQ(Input::touchCount(), 1);
    // An EXPECT that fails does not return, so the scale is put back either way.
    core::Time::SetTimeScale(1);
}

TEST_F(InputScriptTest, TapsClicksKeysAndDebugGoThroughHooks) {
    std::vector<std::string> debug;
    ScriptPlayer::SetTargetResolver("piece", [](const std::string& name) -> std::optional<Vector2> {
        if (name == "Wheel") return Vector2(200, 300);
        return std::nullopt;
    });
    ScriptPlayer::SetCommandHandler("debug",
                                    [&](const std::vector<std::string>& args) { debug.push_back(args[0]); });
    Play(
        "at 0 tap piece Wheel\nat 0.5 tap piece Ghost\nat 0.5 click ui Play\nat 1 key Space\nat 1.5 debug "
        "hide\n");
    // Errors are counted from this reading, as the log may hold earlier ones.
    int errors = core::Log::ErrorCount();
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 300));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    StepSeconds(0.5);
    EXPECT_EQ(core::Log::ErrorCount(), errors + 2);  // no piece "Ghost"; nothing resolves ui names
    EXPECT_EQ(Input::touchCount(), 0);
    // With 60 frames a second, 2 + 30 + 27 = 59 frames have run, one short of t = 1.
    Step(27);
    EXPECT_FALSE(Input::GetKey(input::Key::Space));
    Step();  // t = 1
    EXPECT_TRUE(Input::GetKeyDown(input::Key::Space));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(input::Key::Space));
    StepSeconds(0.5);
    // The handler gets the words after "debug", so args[0] is "hide".
    EXPECT_EQ(debug, std::vector<std::string>{"hide"});
}

}  // namespace
