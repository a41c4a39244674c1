// A fresh engine per tween test, stepped by whole frames, and an event log that records what fired
// and when (in game seconds).
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

namespace pw::test {

class TweenFixture : public ::testing::Test {
protected:
    engine::core::Engine engine;
    engine::core::Scene& scene = engine.scene();
    std::vector<std::string> log;

    void TearDown() override {
        engine::core::Time::SetTimeScale(1);
        scene.DestroyAll();
    }
    void Step(int frames = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    // A callback that appends `what` to the log.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    engine::tween::TweenManager& tweens() { return engine::tween::TweenManager::Instance(); }
};

}  // namespace pw::test
