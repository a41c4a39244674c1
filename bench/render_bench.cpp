// Renderer frame time at phone size, offscreen: the largest shipped level as it is played (exploded,
// with its own sky, sun and fog), with shadows on and off; and a stress scene (the showcase plus a
// grid of 150 outlined puzzle-like parts and a screen of UI) with several multisampling settings.
// Reports draw calls per frame; the Passes runs report the time of each pass (waiting for the GPU
// after each).
// PW_RENDER_BENCH_PNG=path saves the last frame of each run as path-<run>.png to compare the look.
// Skipped when no offscreen GL is available.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/LargestLevel.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace pw::engine;

void BuildStressScene(core::Scene& scene) {
    render::DemoScene::Build(scene);
    // 150 outlined pieces, each with its own material instance, as an exploded object has.
    for (int i = 0; i < 150; ++i) {
        auto* go = scene.CreateGameObject("Piece");
        float x = static_cast<float>(i % 10) * 0.6f - 2.7f, y = 0.5f + static_cast<float>(i / 50) * 0.7f;
        float z = static_cast<float>((i / 10) % 5) * 0.6f - 1.2f;
        go->transform().SetPosition({x, y + 1.0f, z});
        render::MeshShape shape{
            i % 3 == 0 ? render::PrimitiveShape::RoundedBox
                       : (i % 3 == 1 ? render::PrimitiveShape::Sphere : render::PrimitiveShape::Cylinder),
            {0.45f, 0.45f, 0.45f},
            0.08f,
            0};
        go->AddComponent<render::MeshFilter>()->SetShape(shape);
        auto* r = go->AddComponent<render::MeshRenderer>();
        r->material()->SetColor("_Color", math::Color(0.3f + 0.005f * i, 0.5f, 0.9f - 0.004f * i));
        r->material()->SetFloat("_OutlineWidth", 0.006f);
    }
    // A UI screen: a top bar, buttons and labels.
    auto* canvasGo = scene.CreateGameObject("Canvas", nullptr, std::make_unique<ui::RectTransform>());
    canvasGo->AddComponent<ui::Canvas>();
    for (int i = 0; i < 12; ++i) {
        auto* go =
            scene.CreateGameObject("Button", &canvasGo->transform(), std::make_unique<ui::RectTransform>());
        auto* rt = static_cast<ui::RectTransform*>(&go->transform());
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetAnchoredPosition(
            {static_cast<float>((i % 3) - 1) * 320.0f, static_cast<float>(i / 3) * 160.0f - 700.0f});
        rt->SetSizeDelta({280, 120});
        go->AddComponent<ui::Image>()->color = math::Color(1, 0.7f, 0.2f, 0.9f);
        auto* label =
            scene.CreateGameObject("Label", &go->transform(), std::make_unique<ui::RectTransform>());
        static_cast<ui::RectTransform*>(&label->transform())->SetStretched();
        auto* text = label->AddComponent<ui::Text>();
        text->text = "Level " + std::to_string(i + 1);
        text->fontSize = 44;
        text->alignment = ui::TextAnchor::MiddleCenter;
    }
}

// CPU time of the whole process (the software rasteriser's threads too): the work a frame costs,
// steadier than wall time on a busy machine.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void SaveFrame(render::Renderer& r, const std::string& run) {
    const char* base = std::getenv("PW_RENDER_BENCH_PNG");
    if (!base || !*base) return;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    if (r.ReadPixels(rgba, w, h)) render::WritePng(std::string(base) + "-" + run + ".png", rgba, w, h, error);
}

// Frames of `engine` until the benchmark has enough, each waited for, with the counters of a frame.
void MeasureFrames(benchmark::State& state, core::Engine& engine, render::Renderer& r, bool passTiming,
                   const std::string& run) {
    r.SetAutoRender(true);
    r.SetPassTiming(passTiming);
    engine.Step(1.0 / 60);
    glFinish();
    render::FrameStats sum;
    double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        engine.Step(1.0 / 60);
        glFinish();
        const render::FrameStats& f = r.stats();
        sum.shadowMs += f.shadowMs;
        sum.skyMs += f.skyMs;
        sum.opaqueMs += f.opaqueMs;
        sum.effectsMs += f.effectsMs;
        sum.uiMs += f.uiMs;
        sum.resolveMs += f.resolveMs;
    }
    const auto n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["all_threads_cpu_ms"] = (ProcessCpuMs() - cpuStart) / n;
    state.counters["draw_calls"] = r.stats().drawCalls;
    state.counters["triangles"] = r.stats().triangles;
    if (passTiming) {
        state.counters["shadow_ms"] = sum.shadowMs / n;
        state.counters["sky_ms"] = sum.skyMs / n;
        state.counters["opaque_ms"] = sum.opaqueMs / n;
        state.counters["effects_ms"] = sum.effectsMs / n;
        state.counters["ui_ms"] = sum.uiMs / n;
        state.counters["resolve_ms"] = sum.resolveMs / n;
    }
    SaveFrame(r, run);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Argument 0: multisampling samples (-1: the renderer's default for this GL). Argument 1 when
// present: shadows (1) or not (0).
void RenderStressScene(benchmark::State& state, bool shadows, bool passTiming = false) {
    std::string error;
    auto context = render::OffscreenContext::Create(error);
    if (!context) {
        state.SkipWithError(("no offscreen GL: " + error).c_str());
        return;
    }
    core::Screen::Set(1080, 1920, 0);
    render::RenderSettings::Reset();
    {
        core::Engine engine;
        BuildStressScene(engine.scene());
        auto& r = engine.GetOrAddService<render::Renderer>();
        if (!r.InitGl(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (state.range(0) >= 0) r.SetMsaaSamples(static_cast<int>(state.range(0)));
        render::RenderSettings::SetShadows(shadows);
        MeasureFrames(state, engine, r, passTiming,
                      std::string(shadows ? "shadows" : "noshadows") + "-" + std::to_string(state.range(0)));
        engine.scene().DestroyAll();
    }
    render::RenderSettings::Reset();
}

// The shipped level with the most pieces, as the game shows it once the object has blown apart:
// the level's own render settings applied, its camera, the renderer's default multisampling.
// Argument 0: shadows (1) or not (0); argument 1: pass timing.
void BM_RenderLargestLevel(benchmark::State& state) {
    std::string error;
    auto context = render::OffscreenContext::Create(error);
    if (!context) {
        state.SkipWithError(("no offscreen GL: " + error).c_str());
        return;
    }
    bench::RegisterAllTypes();
    core::Log::SetConsoleLevel(core::LogLevel::Warning);
    render::RenderSettings::Reset();
    const std::string name = bench::LargestLevel();
    {
        LevelSandbox box;
        render::Renderer* r = bench::SetUpLevel(box, name, state.range(0) != 0, error);
        if (!r) {
            state.SkipWithError(error.c_str());
            return;
        }
        MeasureFrames(state, box.engine(), *r, state.range(1) != 0,
                      "level-" + std::string(state.range(0) ? "shadows" : "noshadows"));
        state.SetLabel(name + ", " + std::to_string(bench::PieceCount(box)) + " pieces");
    }
    render::RenderSettings::Reset();
}
BENCHMARK(BM_RenderLargestLevel)
    ->ArgNames({"shadows", "passes"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

void BM_RenderStressSceneShadows(benchmark::State& state) {
    RenderStressScene(state, true);
}
void BM_RenderStressSceneNoShadows(benchmark::State& state) {
    RenderStressScene(state, false);
}
void BM_RenderStressScenePasses(benchmark::State& state) {
    RenderStressScene(state, state.range(1) != 0, true);
}

BENCHMARK(BM_RenderStressSceneShadows)
    ->Arg(-1)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_RenderStressSceneNoShadows)
    ->Arg(-1)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_RenderStressScenePasses)
    ->Args({-1, 1})
    ->Args({4, 1})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
