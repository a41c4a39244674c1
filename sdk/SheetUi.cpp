/*
 * Builds sheets from UI objects, each created in the scene of its parent. MakeCanvas gives the
 * root that the other pieces hang under; MakeCard supplies the rounded image, MakeLabel the text,
 * and MakeButton joins the two. Each maker returns a part of the new object, so callers can nest
 * further pieces or subscribe to clicks.
 */
#include "sdk/SheetUi.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace pw::sdk::SheetUi {

namespace ui = engine::ui;

namespace {

// Hands the scene a RectTransform for the new object, which is what makes the downcast below
// valid.
ui::RectTransform* MakeRect(engine::core::Transform* parent, const std::string& name) {
    engine::core::Scene& scene = parent->gameObject().scene();
    auto* go = scene.CreateGameObject(name, parent, std::make_unique<ui::RectTransform>());
    return static_cast<ui::RectTransform*>(&go->transform());
}

}  // namespace

ui::RectTransform* MakeCanvas(engine::core::Transform* parent, const std::string& name, int sortingOrder) {
    engine::core::Scene& scene = parent->gameObject().scene();
    auto* go = scene.CreateGameObject(name, parent, std::make_unique<ui::RectTransform>());
    auto* canvas = go->AddComponent<ui::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->overrideSorting = true;
    auto* scaler = go->AddComponent<ui::CanvasScaler>();
    scaler->matchWidthOrHeight = 0.5f;
    return static_cast<ui::RectTransform*>(&go->transform());
}

ui::Image* MakeBackdrop(ui::RectTransform* canvas, Color color) {
    ui::RectTransform* rt = MakeRect(canvas, "Backdrop");
    rt->SetStretched();
    auto* image = rt->gameObject().AddComponent<ui::Image>();
    image->SetColor(color);
    image->raycastTarget = true;
    return image;
}

ui::Image* MakeCard(engine::core::Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                    Color color) {
    ui::RectTransform* rt = MakeRect(parent, name);
    // Anchored at the middle of the parent, so position is an offset from there: {0, -420} with
    // height 620 covers y -730 to -110.
    rt->SetPointAnchored({0.5f, 0.5f}, position, size);
    auto* image = rt->gameObject().AddComponent<ui::Image>();
    image->spriteName = "Builtin/RoundedRect";
    // Slicing stretches the sprite's middle and keeps its corners, so one image fits cards and
    // buttons of different sizes.
    image->type = ui::ImageType::Sliced;
    image->SetColor(color);
    return image;
}

ui::Text* MakeLabel(engine::core::Transform* parent, const std::string& name, const std::string& text,
                    Vector2 position, Vector2 size, int fontSize, Color color, bool bold) {
    ui::RectTransform* rt = MakeRect(parent, name);
    rt->SetPointAnchored({0.5f, 0.5f}, position, size);
    auto* label = rt->gameObject().AddComponent<ui::Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->fontStyle = bold ? ui::FontStyle::Bold : ui::FontStyle::Normal;
    label->alignment = ui::TextAnchor::MiddleCenter;
    label->SetColor(color);
    // Lets a touch on the text reach the button under it.
    label->raycastTarget = false;
    return label;
}

ui::Button* MakeButton(engine::core::Transform* parent, const std::string& name, const std::string& label,
                       Vector2 position, Vector2 size, Color color, int fontSize) {
    // The image and the Button share one object, with the text as a child of the same size. That
    // child is called "Label" in every button, so scripts have to use the button's own name.
    ui::Image* image = MakeCard(parent, name, position, size, color);
    auto* button = image->gameObject().AddComponent<ui::Button>();
    MakeLabel(&image->transform(), "Label", label, {0, 0}, size, fontSize, Color{1, 1, 1, 1}, true);
    return button;
}

}  // namespace pw::sdk::SheetUi
