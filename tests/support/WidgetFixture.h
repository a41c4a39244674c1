// A fresh engine with a 1080x1920 canvas for widget tests, stepped on the game clock at 1/60 s,
// with helpers that make UI objects and solid-colour sprites.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace pw::test {

class WidgetTest : public ::testing::Test {
protected:
    engine::core::Engine engine;
    engine::core::Scene& scene = engine.scene();
    engine::ui::Canvas* canvas = nullptr;

    void SetUp() override {
        engine::core::Screen::Set(1080, 1920, 0);
        engine::input::Input::Reset();
        engine.GetOrAddService<engine::input::InputService>();
        engine::tween::TweenManager::Instance();
        auto* go = scene.CreateGameObject("Canvas", nullptr, std::make_unique<engine::ui::RectTransform>());
        canvas = go->AddComponent<engine::ui::Canvas>();
        go->AddComponent<engine::ui::CanvasScaler>();
        Layout();
    }
    void TearDown() override {
        engine::core::Time::SetTimeScale(1);
        scene.DestroyAll();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60.0);
    }
    // Steps until at least `seconds` of game time have passed since `since`.
    void StepUntil(float since, float seconds) {
        while (engine::core::Time::time() - since < seconds - 1e-4f) Step();
    }
    void Layout() { engine::ui::UISystem::UpdateLayout(1080, 1920); }

    engine::ui::RectTransform* MakeRect(const std::string& name, engine::core::Transform* parent = nullptr,
                                        engine::math::Vector2 position = {},
                                        engine::math::Vector2 size = {100, 100}) {
        auto* go = scene.CreateGameObject(name, parent ? parent : &canvas->transform(),
                                          std::make_unique<engine::ui::RectTransform>());
        auto* rt = static_cast<engine::ui::RectTransform*>(&go->transform());
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return rt;
    }
    template <class T = engine::ui::Image>
    T* MakeImage(const std::string& name, engine::core::Transform* parent = nullptr,
                 engine::math::Vector2 position = {}, engine::math::Vector2 size = {100, 100}) {
        return MakeRect(name, parent, position, size)->gameObject().template AddComponent<T>();
    }
    // A component on a new UI object, its settings made by `setup` before it is created (as a
    // template would set them).
    template <class T, class F>
    T* Place(const std::string& name, F&& setup, engine::core::Transform* parent = nullptr,
             engine::math::Vector2 size = {100, 100}) {
        engine::ui::RectTransform* rt = MakeRect(name, parent, {}, size);
        rt->gameObject().SetActive(false);
        T* c = rt->gameObject().template AddComponent<T>();
        setup(*c);
        rt->gameObject().SetActive(true);
        return c;
    }
    // The same on an existing object (made inactive, then active again).
    template <class T, class F>
    T* PlaceOn(engine::core::GameObject& go, F&& setup) {
        go.SetActive(false);
        T* c = go.template AddComponent<T>();
        setup(*c);
        go.SetActive(true);
        return c;
    }
    engine::ui::Text* MakeText(const std::string& name, engine::core::Transform* parent = nullptr) {
        return MakeRect(name, parent, {}, {300, 100})->gameObject().AddComponent<engine::ui::Text>();
    }
    // A distinct sprite of `w` x `h` pixels.
    static std::shared_ptr<engine::ui::Sprite> MakeSprite(const std::string& name, int w = 64, int h = 64) {
        auto tex = std::make_shared<engine::ui::Texture>(w, h, name);
        tex->Fill(engine::math::Color::white());
        return engine::ui::Sprite::Create(tex, {}, name);
    }
    static float Now() { return engine::core::Time::time(); }
};

}  // namespace pw::test
