/*
 * Casts a UI ray at the pointer position and reports whether it hit anything; without a current
 * event system the answer is false, so callers treat the pointer as clear of the UI.
 */
#include "ui/Helper.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace Tandrel::Helper {

bool IsPointerOverUIObject() {
    using namespace pw::engine;
    ui::EventSystem* es = ui::EventSystem::current();
    if (!es) return false;
    ui::PointerEventData data = es->CreatePointerEventData(input::Input::mousePosition());
    std::vector<ui::RaycastResult> results;
    es->RaycastAll(data, results);
    return !results.empty();
}

}  // namespace Tandrel::Helper
