// Cost of the post-processing stack at 1080x1920 offscreen (llvmpipe here): a frame with no effect,
// with each effect alone, and with every effect on. The stack's own cost is the difference from
// BM_PostFrame/Off; each run waits for the GPU (glFinish), so the times are whole frames.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "engine/render/Gl.h"
#include "recording/SobelOutline.h"
#include "tests/support/PostProcessScene.h"

namespace {

using pw::engine::render::PostProcessProfile;
using Tandrel::Creative::VideoRecording::SobelOutline;

void Sobel(PostProcessProfile& p) {
    SobelOutline::Register();
    auto* s = p.AddSettings<SobelOutline>();
    s->enabled = true;
    s->sobelResolution = 1.5f;
}

const std::vector<std::pair<std::string, std::function<void(PostProcessProfile&)>>>& Setups() {
    static const std::vector<std::pair<std::string, std::function<void(PostProcessProfile&)>>> setups = {
        {"Off", [](PostProcessProfile&) {}},
        {"ColorGrading",
         [](PostProcessProfile& p) {
             p.colorGrading.enabled = true;
             p.colorGrading.hueShift = 20;
             p.colorGrading.saturation = 20;
         }},
        {"AmbientOcclusion",
         [](PostProcessProfile& p) {
             p.ambientOcclusion.enabled = true;
             p.ambientOcclusion.intensity = 0.5f;
         }},
        {"DepthOfField", [](PostProcessProfile& p) { p.depthOfField.enabled = true; }},
        {"MotionBlur", [](PostProcessProfile& p) { p.motionBlur.enabled = true; }},
        {"Vignette",
         [](PostProcessProfile& p) {
             p.vignette.enabled = true;
             p.vignette.intensity = 0.4f;
         }},
        {"SobelOutline", Sobel},
        {"Full",
         [](PostProcessProfile& p) {
             for (const auto& [name, set] : Setups())
                 if (name != "Off" && name != "Full") set(p);
         }},
    };
    return setups;
}

void BM_PostFrame(benchmark::State& state) {
    const auto& [name, set] = Setups()[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    pw::test::PostProcessScene scene;
    std::string error;
    if (!scene.Open(1080, 1920, error)) {
        state.SkipWithError(("no offscreen GL: " + error).c_str());
        return;
    }
    set(scene.profile());
    for (int i = 0; i < 3; ++i) {  // builds programs and targets; motion blur needs a previous frame
        scene.Step();
        scene.renderer().RenderFrame();
    }
    glFinish();
    for (auto _ : state) {
        scene.Step();
        scene.renderer().RenderFrame();
        glFinish();
    }
    state.counters["passes"] = pw::engine::render::PostProcessStack::Shared().stats().passes;
}
BENCHMARK(BM_PostFrame)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

}  // namespace
