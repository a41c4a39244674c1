// The game's UI input module: the engine's event system, reachable through a static instance, and
// the pointer record of any finger on request (a fresh record at the finger's position, ray cast,
// when the event system is not tracking that finger yet).
#pragma once
#include <map>

#include "engine/core/Types.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

class CustomStandaloneInputModule : public pw::engine::ui::EventSystem {
public:
    static CustomStandaloneInputModule* instance() { return instance_; }

    static void Reflect(pw::engine::core::Fields<CustomStandaloneInputModule>& f) { f.Base<EventSystem>(); }

    // The record of `pointerId`; null only when there is no input module.
    static const pw::engine::ui::PointerEventData* GetPointerEventData(int pointerId);

    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline CustomStandaloneInputModule* instance_ = nullptr;
    std::map<int, pw::engine::ui::PointerEventData> _created;
};
