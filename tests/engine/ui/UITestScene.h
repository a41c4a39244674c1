// A scene with UI helpers for the UI tests: canvases, rects, images and buttons, and taps and drags
// fed straight into the event system.
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace pw::test {

namespace ui = engine::ui;
using engine::math::Vector2;

// The helpers return raw pointers to objects of `scene`, which TearDown destroys, so no test may
// keep one past its own end.
class UITest : public ::testing::Test {
protected:
    engine::core::Scene scene;

    // Sets a portrait screen of 1080 by 1920 before each test, because Layout reads its size from
    // Screen and a size left by an earlier test would move every rect.
    void SetUp() override { engine::core::Screen::Set(1080, 1920, 0); }
    void TearDown() override { scene.DestroyAll(); }

    // Runs the layout once the scaler has its match value, so the canvas is laid out before
    // children are added. MakeRect, MakeImage and MakeButton do not run it, so a test calls Layout
    // itself after adding them.
    ui::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, float match = 0.0f) {
        auto* go = scene.CreateGameObject(name, nullptr, std::make_unique<ui::RectTransform>());
        auto* canvas = go->AddComponent<ui::Canvas>();
        canvas->sortingOrder = sortingOrder;
        go->AddComponent<ui::CanvasScaler>()->matchWidthOrHeight = match;
        Layout();
        return canvas;
    }
    ui::RectTransform* MakeRect(const std::string& name, engine::core::Transform* parent, Vector2 anchorMin,
                                Vector2 anchorMax, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        auto* go = scene.CreateGameObject(name, parent, std::make_unique<ui::RectTransform>());
        // The cast is unchecked; it holds because the object was created just above with a
        // RectTransform as its transform.
        auto* rt = static_cast<ui::RectTransform*>(&go->transform());
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return rt;
    }
    // A centred point-anchored image of `size` at `position` (from the parent's centre).
    ui::Image* MakeImage(const std::string& name, engine::core::Transform* parent, Vector2 position, Vector2 size) {
        auto* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        return rt->gameObject().AddComponent<ui::Image>();
    }
    // `clicks` may be null, and then nothing is subscribed. Otherwise the handler keeps the
    // pointer, so the counter must outlive every press of the button.
    ui::Button* MakeButton(const std::string& name, engine::core::Transform* parent, Vector2 position, Vector2 size,
                           int* clicks) {
        auto* image = MakeImage(name, parent, position, size);
        auto* b = image->gameObject().AddComponent<ui::Button>();
        if (clicks) b->onClick.Subscribe([clicks] { ++*clicks; });
        return b;
    }
    void Layout() { ui::UISystem::UpdateLayout(engine::core::Screen::width(), engine::core::Screen::height()); }

    // Dereferences the current event system without a check, so one must exist before Feed or Tap
    // is called.
    ui::EventSystem& Events() { return *ui::EventSystem::current(); }
    // Hands over a list of exactly one touch. A drag is a run of calls with the same finger, from
    // Began to Ended; two fingers in the same frame need a direct ProcessTouches call.
    void Feed(engine::input::TouchPhase phase, Vector2 p, int finger = 0) {
        engine::input::Touch t;
        t.fingerId = finger;
        t.phase = phase;
        t.position = p;
        Events().ProcessTouches({t});
    }
    // Press and release go in as two separate calls, and the empty list after them is a frame
    // without touches, so the next tap starts with no finger down.
    void Tap(Vector2 p) {
        Feed(engine::input::TouchPhase::Began, p);
        Feed(engine::input::TouchPhase::Ended, p);
        Events().ProcessTouches({});
    }
};

}  // namespace pw::test
