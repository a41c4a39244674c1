// The minimal mini-game for trying out the framework: a tap on its box wins, a tap on anything else
// in the cube layer loses. Box is an empty marker component.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "game/BaseMiniGame.h"

namespace MiniGame::TestMiniGame {

class Box : public pw::engine::core::Component {
public:
    static void Reflect(pw::engine::core::Fields<Box>& f) { (void)f; }
};

class TestMiniGame : public BaseMiniGame {
public:
    pw::engine::core::Ref<Box> box;
    int cubeLayer = -1;  // layer mask of the ray cast (-1: every layer)
    float testFloat = 0;
    pw::engine::core::Event<> OnTestRequested;

    static void Reflect(pw::engine::core::Fields<TestMiniGame>& f);
    void Update() override;

protected:
    void OnMiniGamePrepare() override {}
    void OnMiniGameStart() override { OnTestRequested.Raise(); }
};

}  // namespace MiniGame::TestMiniGame
