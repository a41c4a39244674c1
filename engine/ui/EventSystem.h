// The event system: each frame it reads the touches of pw::engine::input::Input (the mouse acts as
// finger 0 in a window, scripts feed touches when headless), ray-casts the UI under every pointer
// and sends pointer enter/exit, down, up, click and drag begin/drag/drag end (EventInterfaces.h) to
// the top-most ray-cast target under the pointer. It also answers "is the pointer over the UI".
//
// A click goes to the object that took the press when the release happens over that same object.
// A drag starts once the pointer moved pixelDragThreshold pixels from the press (at once when the
// drag handler turns useDragThreshold off, as sliders do). The hovering mouse (pointer -1) gets
// enter and exit only, in a window with no button held.
//
// One per scene: Canvas creates one when none exists. It runs early in the update pass
// (ExecutionOrder -900), so game code that asks IsPointerOverGameObject in its Update sees this
// frame's answer. Tests and tools can drive it directly with ProcessTouches.
#pragma once
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/input/Input.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace pw::engine::ui {

class EventSystem : public core::Component {
public:
    int pixelDragThreshold = 10;
    float multiClickTime = 0.3f;  // seconds between presses that count on

    static void Reflect(core::Fields<EventSystem>& f);
    // The enabled event system (the first enabled one); null when none.
    static EventSystem* current();
    // Makes one in `scene` when no enabled one exists.
    static EventSystem* Ensure(core::Scene& scene);

    // Any pointer (a touch in progress or ending this frame, or the hovering mouse) over a target.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;
    // On demand: is there a ray-cast target at this screen point.
    static bool IsPointOverGameObject(math::Vector2 screen);

    // Every ray-cast target under the record's position, top-most first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    // A fresh record at `screen` with pointerCurrentRaycast and pointerEnter filled in.
    PointerEventData CreatePointerEventData(math::Vector2 screen) const;

    // The record of a pointer being tracked; null when there is none.
    const PointerEventData* GetPointerData(int pointerId) const;

    // Feeds one frame of touches (what Update does with Input::touches()).
    void ProcessTouches(const std::vector<input::Touch>& touches);
    // Hover of the mouse (pointer -1); `present` false makes it leave.
    void ProcessHover(math::Vector2 position, bool present);

    int ExecutionOrder() const override { return -900; }
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // Sends an event to the first object from `start` upwards with an enabled handler of type H,
    // calling every such handler there; returns that object (null when none).
    template <class H, class F>
    static core::GameObject* ExecuteHierarchy(core::GameObject* start, F&& call) {
        core::GameObject* target = GetEventHandler<H>(start);
        if (target) Execute<H>(target, call);
        return target;
    }
    template <class H, class F>
    static bool Execute(core::GameObject* target, F&& call) {
        if (!target || !target->activeInHierarchy()) return false;
        bool any = false;
        core::Ref<core::GameObject> alive(target);
        // Copy first: a handler may add or remove components.
        std::vector<core::Ref<core::Component>> list;
        for (auto& c : target->components())
            if (dynamic_cast<H*>(c.get())) list.emplace_back(c.get());
        for (auto& ref : list) {
            core::Component* c = ref.get();
            if (!c || !alive || !c->IsActiveAndEnabled()) continue;
            call(*dynamic_cast<H*>(c));
            any = true;
        }
        return any;
    }
    template <class H>
    static core::GameObject* GetEventHandler(core::GameObject* start) {
        for (core::GameObject* go = start; go;
             go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr) {
            for (auto& c : go->components())
                if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled() && !c->IsDestroyRequested()) return go;
        }
        return nullptr;
    }

private:
    PointerEventData& Pointer(int id);
    void Raycast(PointerEventData& data);
    void EnterExit(PointerEventData& data, core::GameObject* newEnter);
    void Press(PointerEventData& data);
    void Move(PointerEventData& data);
    void Release(PointerEventData& data, bool cancelled);

    std::map<int, PointerEventData> pointers_;
    std::vector<int> ending_;  // pointers released last frame, dropped this frame
    mutable std::vector<RaycastResult> scratch_;
    static inline std::vector<EventSystem*> enabled_{};
};

}  // namespace pw::engine::ui
