/*
 * Registers the live input module and hands out pointer records: the event system's own when it
 * tracks the finger, otherwise one made here.
 */
#include "ui/CustomStandaloneInputModule.h"

#include "engine/input/Input.h"

using namespace pw::engine;

void CustomStandaloneInputModule::OnCreate() {
    instance_ = this;
}

void CustomStandaloneInputModule::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

const ui::PointerEventData* CustomStandaloneInputModule::GetPointerEventData(int pointerId) {
    CustomStandaloneInputModule* m = instance_;
    if (!m) return nullptr;
    if (const ui::PointerEventData* tracked = m->GetPointerData(pointerId)) return tracked;
    math::Vector2 at = input::Input::mousePosition();
    for (const input::Touch& t : input::Input::touches())
        if (t.fingerId == pointerId) at = t.position;
    // The map entry keeps its address, but the next request that reaches this line with the same
    // id overwrites its contents.
    ui::PointerEventData& made = m->_created[pointerId];
    made = m->CreatePointerEventData(at);
    made.pointerId = pointerId;
    return &made;
}
