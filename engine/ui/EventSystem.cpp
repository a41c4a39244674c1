/*
 * Turns touches and the mouse position into pointer events for UI components. The first enabled
 * system runs ProcessTouches, which drives Press, Move and Release by touch phase, and then
 * ProcessHover, which tracks the mouse as pointer -1. What must last from press to release is held
 * in pointers_, one entry per pointer id. Press and Move raycast and update enter and exit before
 * the other handlers run, while Release leaves the exits to its end. Layout is updated before the
 * touches because the raycasts rely on it.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace pw::engine::ui {

using core::GameObject;
using input::TouchPhase;

namespace {
GameObject* ParentObject(GameObject* go) {
    core::Transform* p = go ? go->transform().parent() : nullptr;
    return p ? &p->gameObject() : nullptr;
}
bool IsAncestorOrSelf(GameObject* ancestor, GameObject* go) {
    for (GameObject* g = go; g; g = ParentObject(g))
        if (g == ancestor) return true;
    return false;
}
}  // namespace

void EventSystem::Reflect(core::Fields<EventSystem>& f) {
    f.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold).Field("multiClickTime", &EventSystem::multiClickTime);
}

// The system enabled earliest is current; when it is disabled, the next in the list takes over.
EventSystem* EventSystem::current() { return enabled_.empty() ? nullptr : enabled_.front(); }

// Looks for a usable system in this scene before creating one, so repeated calls do not pile up
// objects.
EventSystem* EventSystem::Ensure(core::Scene& scene) {
    if (EventSystem* es = current(); es && &es->gameObject().scene() == &scene) return es;
    for (EventSystem* es : scene.FindObjectsOfType<EventSystem>(true))
        if (es->enabled()) return es;  // exists, not enabled yet (its object activates later)
    GameObject* go = scene.CreateGameObject("EventSystem");
    return go->AddComponent<EventSystem>();
}

void EventSystem::OnEnable() { enabled_.push_back(this); }
void EventSystem::OnDisable() {
    enabled_.erase(std::remove(enabled_.begin(), enabled_.end(), this), enabled_.end());
    // Runs before the map is cleared, as handlers receive the stored data. Held pointers are
    // cancelled, so they get their up and end-drag events but no click; the extra EnterExit serves
    // pointers that only hover.
    for (auto& [id, data] : pointers_) {
        if (data.pressed) Release(data, true);
        EnterExit(data, nullptr);
    }
    pointers_.clear();
    ending_.clear();
}

void EventSystem::Update() {
    if (current() != this) return;  // a second event system stays idle
    const auto& touches = input::Input::touches();
    ProcessTouches(touches);
    // Any touch suspends the hover pointer, which then leaves the objects it was over.
    if (input::Input::mouseAsTouch() && touches.empty()) ProcessHover(input::Input::mousePosition(), true);
    else ProcessHover({}, false);
}

PointerEventData& EventSystem::Pointer(int id) {
    // An existing entry is kept as it is, so a finger id that is used again still has the last
    // press and click time needed to count multiple clicks.
    auto [it, added] = pointers_.try_emplace(id);
    if (added) it->second.pointerId = id;
    return it->second;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject() const {
    for (const auto& [id, data] : pointers_)
        if (data.pointerCurrentRaycast.isValid()) return true;
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* d = GetPointerData(pointerId);
    return d && d->pointerCurrentRaycast.isValid();
}

bool EventSystem::IsPointOverGameObject(math::Vector2 screen) {
    UISystem::UpdateLayout();
    return UISystem::RaycastTop(screen).isValid();
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    UISystem::RaycastAll(data.position, results);
}

PointerEventData EventSystem::CreatePointerEventData(math::Vector2 screen) const {
    UISystem::UpdateLayout();
    PointerEventData d;
    // Distinct from the hover pointer's -1. The result is never stored in pointers_, so asking
    // does not disturb live pointers.
    d.pointerId = -2;
    d.position = d.pressPosition = screen;
    d.pointerCurrentRaycast = UISystem::RaycastTop(screen);
    d.pointerEnter = d.pointerCurrentRaycast.gameObject;
    if (d.pointerCurrentRaycast.canvas) d.enterEventCamera = d.pointerCurrentRaycast.canvas->eventCamera();
    return d;
}

void EventSystem::Raycast(PointerEventData& data) {
    UISystem::RaycastAll(data.position, scratch_);
    // An empty result resets the target, so nothing stays from the previous position.
    data.pointerCurrentRaycast = scratch_.empty() ? RaycastResult{} : scratch_.front();
    data.enterEventCamera = data.pointerCurrentRaycast.canvas ? data.pointerCurrentRaycast.canvas->eventCamera() : nullptr;
}

void EventSystem::EnterExit(PointerEventData& data, GameObject* newEnter) {
    GameObject* old = data.pointerEnter.get();
    if (old == newEnter) return;
    // Objects above both keep the pointer; the rest of the old chain exits, the new chain enters.
    GameObject* common = nullptr;
    // Finds the nearest shared ancestor. Going from C in A/B/C to D in A/D, the shared object is
    // A: C and B exit, then D enters.
    for (GameObject* g = old; g && !common; g = ParentObject(g))
        if (newEnter && IsAncestorOrSelf(g, newEnter)) common = g;
    // Both chains are collected as references before any handler runs, because a handler may
    // destroy objects further along; those are then skipped.
    std::vector<core::Ref<GameObject>> exits, enters;
    for (GameObject* g = old; g && g != common; g = ParentObject(g)) exits.emplace_back(g);
    for (GameObject* g = newEnter; g && g != common; g = ParentObject(g)) enters.emplace_back(g);
    // Set before the handlers run, so they already see the new object in the event data.
    data.pointerEnter = newEnter;
    for (auto& g : exits)
        if (g) Execute<IPointerExitHandler>(g.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    // The list was built from the bottom up, so going through it backwards enters parents before
    // their children.
    for (auto it = enters.rbegin(); it != enters.rend(); ++it)
        if (*it) Execute<IPointerEnterHandler>(it->get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::Press(PointerEventData& data) {
    data.pressPosition = data.position;
    data.delta = {};
    data.pressed = true;
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.used = false;
    data.pointerClick = nullptr;
    Raycast(data);
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.pressEventCamera = data.enterEventCamera;
    GameObject* hit = data.pointerCurrentRaycast.gameObject;
    EnterExit(data, hit);

    // Read before the field is cleared, because the click count below compares against it.
    GameObject* lastPress = data.pointerPress.get();
    data.pointerPress = nullptr;
    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Lets an object that handles clicks but not presses still become the press target.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);
    const float now = core::Time::unscaledTime();
    // With multiClickTime at 0.3, a second press on the same object after 0.2 seconds counts 2; a
    // later press or another object starts again at 1. Unscaled time keeps this independent of the
    // game's time scale.
    if (pressed && pressed == lastPress && now - data.clickTime < multiClickTime) ++data.clickCount;
    else data.clickCount = 1;
    data.clickTime = now;
    // Assigned after the down handlers, so pointerPress is still null while they run.
    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    // The drag target is looked up separately and may be an ancestor of the pressed object; Move
    // deals with that case once the drag starts.
    data.pointerDrag = GetEventHandler<IDragHandler>(hit);
    if (GameObject* drag = data.pointerDrag.get())
        Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) {
            h.OnInitializePotentialDrag(data);
        });
}

void EventSystem::Move(PointerEventData& data) {
    Raycast(data);
    EnterExit(data, data.pointerCurrentRaycast.gameObject);
    GameObject* drag = data.pointerDrag.get();
    if (!data.pressed || !drag) return;
    if (!data.dragging) {
        const float threshold = static_cast<float>(std::max(0, pixelDragThreshold));
        // Compares squared lengths: with a threshold of 10, a 9 pixel move gives 81 < 100 and
        // waits, while 10 pixels start the drag.
        if (data.useDragThreshold && (data.position - data.pressPosition).SqrMagnitude() < threshold * threshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // Set after OnBeginDrag, so that handler still sees false. The first OnDrag follows in the
        // same call.
        data.dragging = true;
        // A drag taken by another object than the pressed one cancels the press.
        if (GameObject* press = data.pointerPress.get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
    }
    if (data.dragging && data.pointerDrag)
        Execute<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

// Sends up, click, drop and end drag in that order. A cancelled release leaves out click and drop
// but still sends the other two, so handlers can end their pressed or dragging state.
void EventSystem::Release(PointerEventData& data, bool cancelled) {
    Raycast(data);
    GameObject* hit = data.pointerCurrentRaycast.gameObject;
    if (GameObject* press = data.pointerPress.get())
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (!cancelled) {
        GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
        GameObject* press = data.pointerPress.get();
        // A click needs the release to resolve to the same object as the press. Eligibility is
        // lost when another object took over the drag.
        if (press && press == clickHandler && data.eligibleForClick) {
            data.pointerClick = press;
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
        if (data.dragging) ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(data); });
    }
    if (data.dragging && data.pointerDrag)
        Execute<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.pressed = false;
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerDrag = nullptr;
    data.rawPointerPress = nullptr;
    // The press object is kept (clickCount compares the next press with it); the pointer leaves.
    EnterExit(data, nullptr);
}

void EventSystem::ProcessTouches(const std::vector<input::Touch>& touches) {
    UISystem::UpdateLayout();
    // The hit of an ended touch is cleared only now, not at its release, so
    // IsPointerOverGameObject still reports it between the two updates.
    for (int id : ending_) {
        auto it = pointers_.find(id);
        if (it != pointers_.end() && !it->second.pressed) {
            it->second.pointerCurrentRaycast = {};
        }
    }
    ending_.clear();
    std::vector<int> seen;
    for (const input::Touch& t : touches) {
        const int id = t.fingerId;
        seen.push_back(id);
        PointerEventData& data = Pointer(id);
        const math::Vector2 previous = data.position;
        // A new contact has no movement yet; the stored position belongs to an earlier touch or is
        // the default.
        data.delta = data.pressed ? t.position - previous : math::Vector2{};
        data.position = t.position;
        switch (t.phase) {
            case TouchPhase::Began:
                // A new start on a pointer still held means its end never arrived, so the old
                // press is cancelled first.
                if (data.pressed) Release(data, true);
                Press(data);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A touch first noticed after its start is pressed here. A held touch that has not
                // moved sends nothing.
                if (!data.pressed) Press(data);
                else if (!(t.position == previous)) Move(data);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // A touch first noticed at its end still gets a full press and release, so a very
                // short tap can click.
                if (!data.pressed) Press(data);
                else if (!(t.position == previous)) Move(data);
                Release(data, t.phase == TouchPhase::Canceled);
                ending_.push_back(id);
                break;
        }
    }
    // Pointers that vanished without an end are cancelled.
    for (auto& [id, data] : pointers_) {
        // Negative ids, such as the hover pointer, never appear in the touch list and must not be
        // cancelled for that.
        if (id < 0 || std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        if (data.pressed) {
            Release(data, true);
            ending_.push_back(id);
        }
    }
}

void EventSystem::ProcessHover(math::Vector2 position, bool present) {
    if (!present) {
        if (auto it = pointers_.find(-1); it != pointers_.end()) {
            // The exits go out before the erase, as they use the stored entry.
            EnterExit(it->second, nullptr);
            pointers_.erase(it);
        }
        return;
    }
    PointerEventData& data = Pointer(-1);
    data.delta = position - data.position;
    data.position = position;
    Raycast(data);
    EnterExit(data, data.pointerCurrentRaycast.gameObject);
}

}  // namespace pw::engine::ui
