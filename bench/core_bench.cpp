// Engine core: a frame over many components, and template instantiation.
#include <benchmark/benchmark.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/json/Templates.h"

using namespace pw::engine::core;

namespace {

// An empty Update leaves only the engine's own cost of visiting and calling each component in the
// timed frame.
struct Empty : Component {
    void Update() override {}
};

void BM_CoreFrameStep10kComponents(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 100; ++i) {
        GameObject* go = engine.scene().CreateGameObject("G" + std::to_string(i));
        for (int k = 0; k < 100; ++k) go->AddComponent<Empty>();
    }
    // One frame runs before timing, so whatever the engine does only on a new component's first
    // frame stays out of the results.
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
}
BENCHMARK(BM_CoreFrameStep10kComponents)->Unit(benchmark::kMicrosecond);

// The same frame after one of the 10k components was switched off and on again, as a piece's trails
// are with every flight.
void BM_CoreFrameAfterTogglingOneOf10kComponents(benchmark::State& state) {
    Engine engine;
    Component* toggled = nullptr;
    for (int i = 0; i < 100; ++i) {
        GameObject* go = engine.scene().CreateGameObject("G" + std::to_string(i));
        for (int k = 0; k < 100; ++k) toggled = go->AddComponent<Empty>();
    }
    engine.Step(1.0 / 60);
    for (auto _ : state) {
        // Off then on leaves the component enabled, so every iteration starts from the same state
        // and Step still has all 10,000 to update.
        toggled->SetEnabled(false);
        toggled->SetEnabled(true);
        engine.Step(1.0 / 60);
    }
}
BENCHMARK(BM_CoreFrameAfterTogglingOneOf10kComponents)->Unit(benchmark::kMicrosecond);

// Builds a node and its subtree depth first. The budget is shared by reference across the
// recursion and drops by one per node, which also makes the names unique.
nlohmann::json Tree(int& budget, int depth) {
    nlohmann::json node = {{"name", "N" + std::to_string(budget)}, {"position", {1, 2, 3}}, {"rotation", {0, 45, 0}}};
    --budget;
    // Starting from an explicit array gives a leaf an empty list; a default json value would be
    // null.
    nlohmann::json kids = nlohmann::json::array();
    // Depth 4 is the deepest level, so a full subtree under the root has 1 + 4 + 16 + 64 = 85
    // nodes. A budget of 200 gives the root, two full subtrees and a third of 29.
    for (int i = 0; i < 4 && budget > 0 && depth < 4; ++i) kids.push_back(Tree(budget, depth + 1));
    node["children"] = kids;
    return node;
}

void BM_CoreInstantiate200ObjectTemplate(benchmark::State& state) {
    RegisterCoreTypes();
    int budget = 200;
    nlohmann::json t = Tree(budget, 0);
    while (budget > 0) t["children"].push_back(Tree(budget, 3));
    Engine engine;
    for (auto _ : state) {
        auto r = pw::engine::json::Templates::Instantiate(engine.scene(), t, "bench.json");
        state.PauseTiming();
        // Removing the copy while the clock is stopped keeps destruction out of the time and stops
        // copies piling up in the scene.
        engine.scene().DestroyImmediate(r.root);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CoreInstantiate200ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
