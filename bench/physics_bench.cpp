// Physics benchmarks: ray casts against a level-sized set of colliders, and a trigger step with
// every box moving.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace pw::engine;
using math::Ray;
using math::Vector3;

// A 60-piece level: boxes and spheres on a 6 x 10 grid, a few turned, all triggers, as pieces are.
std::vector<core::Transform*> BuildLevel(core::Scene& scene, int count) {
    std::vector<core::Transform*> out;
    auto* root = scene.CreateGameObject("Level");
    root->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    for (int i = 0; i < count; ++i) {
        auto* go = scene.CreateGameObject("Piece" + std::to_string(i), &root->transform());
        go->transform().SetLocalPosition(
            {float(i % 6) * 1.2f - 3.0f, float(i / 6) * 0.8f - 4.0f, float(i % 3)});
        go->transform().SetLocalEulerAngles({0, float(i * 17 % 90), float(i * 7 % 45)});
        if (i % 4 == 3) {
            go->AddComponent<physics::SphereCollider>()->radius = 0.4f;
        } else {
            auto* b = go->AddComponent<physics::BoxCollider>();
            b->size = {0.8f, 0.5f, 0.6f};
        }
        go->GetComponent<physics::Collider>()->isTrigger = true;
        out.push_back(&go->transform());
    }
    return out;
}

// Arg 1: every query checks the transforms (the default); 0: poses synced once before the batch.
void BM_Raycast10kAgainst60Colliders(benchmark::State& state) {
    physics::Physics::autoSyncTransforms = state.range(0) != 0;
    core::Engine engine;
    BuildLevel(engine.scene(), 60);
    physics::PhysicsWorld& world = *physics::Physics::world();
    // Rays from a camera position through a grid of screen-like directions.
    std::vector<Ray> rays;
    for (int i = 0; i < 10000; ++i) {
        float u = float(i % 100) / 99.0f - 0.5f, v = float(i / 100) / 99.0f - 0.5f;
        rays.emplace_back(Vector3(0, 0, -15), Vector3(u * 0.8f, v * 1.2f, 1));
    }
    int hits = 0;
    for (auto _ : state) {
        world.SyncTransforms();
        for (const Ray& r : rays) {
            physics::RaycastHit hit;
            hits += world.Raycast(r, hit, 100);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits_per_10k"] = benchmark::Counter(double(hits) / double(state.iterations()));
    engine.scene().DestroyAll();
    physics::Physics::autoSyncTransforms = true;
}
BENCHMARK(BM_Raycast10kAgainst60Colliders)
    ->ArgName("autoSync")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

void BM_PhysicsTriggerStep60MovingBoxes(benchmark::State& state) {
    core::Engine engine;
    auto pieces = BuildLevel(engine.scene(), 60);
    physics::PhysicsWorld& world = *physics::Physics::world();
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (size_t i = 0; i < pieces.size(); ++i) {
            Vector3 p = pieces[i]->localPosition();
            p.x += std::sin(t * 3 + float(i)) * 0.05f;
            pieces[i]->SetLocalPosition(p);
        }
        world.StepContacts();
    }
    engine.scene().DestroyAll();
}
BENCHMARK(BM_PhysicsTriggerStep60MovingBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace
