// Tween engine: one step of 10,000 live position tweens, and making plus killing 10,000 tweens
// (the pool must not grow over rounds).
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Transforms.h"
#include "engine/tween/TweenManager.h"

using namespace pw::engine;
using namespace pw::engine::tween;

namespace {

void BM_TweenStep10kPositionTweens(benchmark::State& state) {
    core::Engine engine;
    std::vector<core::Transform*> transforms;
    for (int i = 0; i < 10000; ++i)
        transforms.push_back(&engine.scene().CreateGameObject("Tweened")->transform());
    // Endless loops and a duration of 1e9 seconds keep the tweens alive: at 1/60 s a step, one
    // pass would take 6e10 steps.
    for (int i = 0; i < 10000; ++i)
        Transforms::Move(*transforms[i], {static_cast<float>(i), 1, 2}, 1e9f).SetLoops(-1, LoopType::Yoyo);
    TweenManager& tweens = TweenManager::Instance();
    // One step before the loop keeps work done only on a tween's first update out of the timing.
    tweens.Update(1.0 / 60, 1.0 / 60);
    for (auto _ : state) tweens.Update(1.0 / 60, 1.0 / 60);
    state.counters["tweens"] = tweens.ActiveCount();
}
BENCHMARK(BM_TweenStep10kPositionTweens)->Unit(benchmark::kMicrosecond);

void BM_TweenCreateKill10k(benchmark::State& state) {
    core::Engine engine;
    TweenManager& tweens = TweenManager::Instance();
    std::vector<Tween> made;
    // Reserved up front, and clear() keeps the capacity, so the timed rounds never reallocate this
    // vector.
    made.reserve(10000);
    // The tweens capture pointers into this vector, so it must not be resized while they exist.
    std::vector<float> values(10000);
    int poolAfterFirst = -1;
    for (auto _ : state) {
        made.clear();
        for (int i = 0; i < 10000; ++i) {
            float* v = &values[i];
            made.push_back(
                Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f).SetDelay(0.1f));
        }
        for (Tween& t : made) t.Kill();
        // Taken after the first round has filled the pool; -1 means not taken yet. If later rounds
        // reuse the pool, poolGrowth is 0.
        if (poolAfterFirst < 0) poolAfterFirst = tweens.PoolSize();
    }
    state.counters["pool"] = tweens.PoolSize();
    state.counters["poolGrowth"] = tweens.PoolSize() - poolAfterFirst;
}
BENCHMARK(BM_TweenCreateKill10k)->Unit(benchmark::kMillisecond);

}  // namespace
