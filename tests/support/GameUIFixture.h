// The game flow with the whole game UI built over it (BuildGameUI), the dummy ad adapter completing
// rewarded ads at once with the reward, and helpers to click UI objects by name and to read panel
// records from the trace.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"
#include "game/GameManager.h"
#include "game/GameScene.h"
#include "marketing/core/MarketingSDK.h"
#include "marketing/core/RemoteConfig/RemoteConfigManager.h"
#include "puzzle/PuzzleTypes.h"
#include "tests/support/GameFlowFixture.h"
#include "ui/GameUIBuilder.h"
#include "ui/GameUITypes.h"
#include "ui/UIManager.h"

namespace pw::test {

class GameUITest : public GameFlowTest {
protected:
    GameFlow flow;
    UIManager* ui = nullptr;

    void SetUp() override {
        GameFlowTest::SetUp();
        engine::ui::RegisterUITypes();
        engine::render::RegisterRenderTypes();
        RegisterPuzzleTypes();
        RegisterGameUITypes();
        engine::core::Screen::Set(1080, 1920, 0);
        Tandrel::MarketingSDK::Core::MarketingSDK::UseSettings(Tandrel::MarketingSDK::Core::Settings{});
        Tandrel::MarketingSDK::Core::RemoteConfig::RemoteConfigManager::ResetLoadingCompleted();
    }
    void TearDown() override {
        GameFlowTest::TearDown();
        using Factories = Tandrel::MarketingSDK::Core::MarketingSDK::Factories;
        Factories::analytics = nullptr;
        Factories::appTracking = nullptr;
        Factories::consent = nullptr;
        Factories::native = nullptr;
        Tandrel::MarketingSDK::Core::MarketingSDK::UseSettings(std::nullopt);
    }
    // Builds the flow and the UI with `levelOrder` (level 1 is the test level: tap "Box" to win,
    // "Decoy" to fail) and runs the first frame.
    void Build(const std::string& levelOrder = "1") {
        RemoteConfigs::LevelOrder = levelOrder;
        flow = BuildGameFlow(scene, GameSceneRefs{});
        ui = BuildGameUI(scene, flow);
        Step();
    }
    GameManager& gm() { return *flow.gameManager; }
    void RemoveMarketing() {
        if (auto* m = Tandrel::MarketingSDK::Core::MarketingSDK::Instance())
            scene.DestroyImmediate(&m->gameObject());
    }
    // Runs frames until the game state is `state` (at most `seconds`); false when it never comes.
    bool StepUntilState(GameState state, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && gm().CurrentGameState() != state; ++i) Step();
        return gm().CurrentGameState() == state;
    }
    // Where a click on the named UI object lands; nullopt when nothing clickable has that name.
    std::optional<engine::math::Vector2> Target(const std::string& name) {
        return engine::ui::UISystem::FindClickTarget(name);
    }
    void Press(engine::math::Vector2 at) {
        engine::input::Input::FeedPointer(0, engine::input::PointerAction::Down, at);
        Step();
    }
    void Release(engine::math::Vector2 at) {
        engine::input::Input::FeedPointer(0, engine::input::PointerAction::Up, at);
        Step();
    }
    void TapAt(engine::math::Vector2 at) {
        Press(at);
        Release(at);
    }
    // Clicks the named UI object through the pointer path; false when it is not clickable.
    bool Click(const std::string& name) {
        auto at = Target(name);
        if (!at) return false;
        TapAt(*at);
        return true;
    }
    // Names of "panel" records with `event`, in order.
    std::vector<std::string> Panels(const std::string& event) const {
        std::vector<std::string> out;
        for (auto& r : Records("panel"))
            if (r.value("event", "") == event) out.push_back(r.value("name", ""));
        return out;
    }
    int CountStates(GameState to) const {
        int n = 0;
        for (auto& r : Records("state")) n += r.value("to", "") == GameStateName(to) ? 1 : 0;
        return n;
    }
};

}  // namespace pw::test
