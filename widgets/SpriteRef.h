// A sprite setting of a widget: a sprite set in code, or a name templates give ("Builtin/Circle",
// an asset path) resolved through Sprite::Named on use. In data: {"name": "UI/Star"}.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Types.h"
#include "engine/ui/Sprite.h"

namespace Tandrel::UI::Widgets {

struct SpriteRef {
    std::string name;
    mutable std::shared_ptr<pw::engine::ui::Sprite> sprite;  // set in code, or resolved from the name

    SpriteRef() = default;
    SpriteRef(std::shared_ptr<pw::engine::ui::Sprite> s) : sprite(std::move(s)) {}

    std::shared_ptr<pw::engine::ui::Sprite> get() const {
        if (!sprite && !name.empty()) sprite = pw::engine::ui::Sprite::Named(name);
        return sprite;
    }
    explicit operator bool() const { return get() != nullptr; }

    static void Reflect(pw::engine::core::Fields<SpriteRef>& f) { f.Field("name", &SpriteRef::name); }
};

}  // namespace Tandrel::UI::Widgets
