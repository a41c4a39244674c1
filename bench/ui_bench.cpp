// UI toolkit on a 300-element tree: the layout pass after one element moved and after a screen
// change (everything), each with the event system's ray cast; the frame's draw list; and the name
// look-up that scripts and the autoplayer use.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace pw::engine;
using math::Vector2;

namespace {

// 1 canvas, 20 panels of 14 children each (images, buttons with labels, texts): 301 elements.
struct UITree {
    core::Scene scene;
    std::vector<ui::RectTransform*> panels;

    ui::RectTransform* Rect(const std::string& name, core::Transform* parent) {
        auto* go = scene.CreateGameObject(name, parent, std::make_unique<ui::RectTransform>());
        return static_cast<ui::RectTransform*>(&go->transform());
    }

    UITree() {
        core::Screen::Set(1080, 1920, 0);
        auto* canvasRt = Rect("Canvas", nullptr);
        canvasRt->gameObject().AddComponent<ui::Canvas>();
        canvasRt->gameObject().AddComponent<ui::CanvasScaler>();
        for (int p = 0; p < 20; ++p) {
            auto* panel = Rect("Panel" + std::to_string(p), canvasRt);
            panel->SetAnchors({0, 0}, {1, 0});
            panel->SetPivot({0.5f, 0});
            panel->SetAnchoredPosition({0, 90.0f * p});
            panel->SetSizeDelta({-40, 80});
            panel->gameObject().AddComponent<ui::Image>()->SetSprite(ui::Sprite::RoundedRect());
            if (p % 4 == 0) panel->gameObject().AddComponent<ui::CanvasGroup>()->alpha = 0.9f;
            panels.push_back(panel);
            for (int c = 0; c < 14; ++c) {
                auto* child = Rect("Item" + std::to_string(c), panel);
                child->SetAnchors({c / 14.0f, 0}, {(c + 1) / 14.0f, 1});
                child->SetSizeDelta({-6, -6});
                if (c % 3 == 0) {
                    child->gameObject().AddComponent<ui::Image>();
                    child->gameObject().AddComponent<ui::Button>();
                } else if (c % 3 == 1) {
                    auto* t = child->gameObject().AddComponent<ui::Text>();
                    t->text = "x" + std::to_string(c);
                    t->fontSize = 30;
                    t->raycastTarget = false;
                } else {
                    child->gameObject().AddComponent<ui::Image>()->SetSprite(ui::Sprite::Circle());
                }
            }
        }
        ui::UISystem::UpdateLayout(1080, 1920);
    }
    ~UITree() { scene.DestroyAll(); }
};

// One element moved (as an animation moves it), then the layout pass: only what changed is laid out.
void BM_UIRelayoutOneMoved(benchmark::State& state) {
    UITree tree;
    int frame = 0;
    for (auto _ : state) {
        tree.panels[5]->SetAnchoredPosition({(frame++ & 1) ? 4.0f : 0.0f, 450});
        ui::UISystem::UpdateLayout(1080, 1920);
        benchmark::DoNotOptimize(tree.panels[5]->localPosition());
    }
}
BENCHMARK(BM_UIRelayoutOneMoved)->Unit(benchmark::kMicrosecond);

// A frame of the event system with one panel moving: layout, then a ray cast at the pointer.
void BM_UILayoutAndRaycast300(benchmark::State& state) {
    UITree tree;
    std::vector<ui::RaycastResult> hits;
    int frame = 0;
    for (auto _ : state) {
        tree.panels[5]->SetAnchoredPosition({(frame++ & 1) ? 4.0f : 0.0f, 450});
        ui::UISystem::UpdateLayout(1080, 1920);
        ui::UISystem::RaycastAll({300, 500}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_UILayoutAndRaycast300)->Unit(benchmark::kMicrosecond);

// After a screen change every rect is laid out again, then the ray cast.
void BM_UIFullRelayoutAndRaycast300(benchmark::State& state) {
    UITree tree;
    std::vector<ui::RaycastResult> hits;
    int frame = 0;
    for (auto _ : state) {
        const int h = (frame++ & 1) ? 1920 : 2000;
        ui::UISystem::UpdateLayout(1080, h);
        ui::UISystem::RaycastAll({300, 500}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_UIFullRelayoutAndRaycast300)->Unit(benchmark::kMicrosecond);

// `click ui NAME`: the centre of a named button that a click would reach.
void BM_UIFindClickTarget300(benchmark::State& state) {
    UITree tree;
    bool found = false;
    for (auto _ : state) {
        found = ui::UISystem::FindClickTarget("Panel7/Item3").has_value();
        benchmark::DoNotOptimize(found);
    }
    if (!found) state.SkipWithError("no click target");
}
BENCHMARK(BM_UIFindClickTarget300)->Unit(benchmark::kMicrosecond);

void BM_UIDrawList300(benchmark::State& state) {
    UITree tree;
    size_t vertices = 0, commands = 0;
    for (auto _ : state) {
        const ui::UIDrawList& list = ui::UISystem::BuildDrawList(1080, 1920);
        benchmark::DoNotOptimize(list.vertices.data());
        vertices = list.vertices.size();
        commands = list.commands.size();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_UIDrawList300)->Unit(benchmark::kMicrosecond);

}  // namespace
