// Copies of a UI object tree made at run time (what a widget does to grow a row from an authored
// sample): every object with its name, layer, tag, active flag and pose, and every registered
// component with its fields. References that point inside the copied tree are pointed at the
// copies; references outside keep their target. Images keep the sprite set on them in code.
#pragma once
#include "engine/core/GameObject.h"

namespace Tandrel::UI::Widgets {

// The copy, placed under `parent` as its last child (a root object when null).
pw::engine::core::GameObject* CloneObject(const pw::engine::core::GameObject& original,
                                          pw::engine::core::Transform* parent);

}  // namespace Tandrel::UI::Widgets
