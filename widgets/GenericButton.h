// The engine's button with the kit's press feedback (PressFeedback.h).
#pragma once
#include "engine/core/Types.h"
#include "engine/ui/Button.h"
#include "widgets/PressFeedback.h"

namespace Tandrel::UI::Widgets {

class GenericButton : public PressFeedback<pw::engine::ui::Button> {
public:
    static void Reflect(pw::engine::core::Fields<GenericButton>& f);
};

}  // namespace Tandrel::UI::Widgets
