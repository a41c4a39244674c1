// A small builder of full-screen sheets with the UI toolkit: an overlay canvas scaled from
// 1080x1920 above the game's own (sortingOrder), a dimmed backdrop that catches every touch, card
// rectangles, labels and big labelled buttons. Used by the stand-ins' sheets and by the marketing
// layer's screens and panels; objects are named so scripts and the autoplayer can `click ui NAME`.
#pragma once
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace pw::sdk::SheetUi {

using engine::math::Color;
using engine::math::Vector2;

constexpr int kSheetSortingOrder = 1000;

// A full-screen overlay canvas object named `name` under `parent` (its root when null).
engine::ui::RectTransform* MakeCanvas(engine::core::Transform* parent, const std::string& name,
                                      int sortingOrder = kSheetSortingOrder);
// A full-screen backdrop of `color` that blocks touches to what lies below.
engine::ui::Image* MakeBackdrop(engine::ui::RectTransform* canvas, Color color = {0, 0, 0, 0.7f});
// A rounded card of `size` centred at `position` (canvas units from the parent's centre).
engine::ui::Image* MakeCard(engine::core::Transform* parent, const std::string& name, Vector2 position,
                            Vector2 size, Color color = {1, 1, 1, 1});
// A centred label filling a `size` box at `position`.
engine::ui::Text* MakeLabel(engine::core::Transform* parent, const std::string& name, const std::string& text,
                            Vector2 position, Vector2 size, int fontSize,
                            Color color = {0.15f, 0.15f, 0.15f, 1}, bool bold = false);
// A rounded button with a centred white label.
engine::ui::Button* MakeButton(engine::core::Transform* parent, const std::string& name,
                               const std::string& label, Vector2 position, Vector2 size, Color color,
                               int fontSize = 54);

}  // namespace pw::sdk::SheetUi
