// A fresh engine per test, stepped at a fixed 1/60 s, with a helper that records lifecycle calls.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace pw::test {

class EngineTest : public ::testing::Test {
protected:
    engine::core::Engine engine;
    engine::core::Scene& scene = engine.scene();
    // Objects go while the test's own members (logs, counters) are still alive.
    void TearDown() override { scene.DestroyAll(); }
    void Step(int frames = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    void StepSeconds(double seconds, double dt = 1.0 / 60.0) {
        int frames = static_cast<int>(seconds / dt + 0.5);
        Step(frames, dt);
    }
};

// Appends "<name>.<Callback>" to a shared log for every lifecycle call it receives.
class Recorder : public engine::core::Component {
public:
    std::vector<std::string>* log = nullptr;
    std::string tag;
    int order = 0;
    int ExecutionOrder() const override { return order; }
    void OnCreate() override { Add("Create"); }
    void OnEnable() override { Add("Enable"); }
    void OnStart() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void OnDisable() override { Add("Disable"); }
    void OnDestroy() override { Add("Destroy"); }

private:
    void Add(const char* what) {
        if (log) log->push_back(tag + "." + what);
    }
};

}  // namespace pw::test
