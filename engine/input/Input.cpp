/*
 * Queues fed pointer, button and key events and turns them into one consistent state per frame.
 * The Feed calls append to queues in one static State or record the mouse position; Update then
 * folds keys, buttons and touches and derives the mouse from them. The touch, mouse and key
 * queries read the folded result, so a fed event stays invisible until the next Update. Events
 * that cannot share a frame with an earlier one stay queued, in order, for a later Update.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

#include "engine/core/Time.h"

namespace pw::engine::input {

using math::Vector2;

namespace {

constexpr double kTapInterval = 0.5;   // seconds between a release and the next press of a multi-tap
constexpr float kTapDistance = 60.0f;  // pixels
constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(Key::Count);

struct PointerEvent {
    int finger;
    PointerAction action;
    Vector2 pos;
};

struct TapMemory {
    double time = -1e9;
    Vector2 pos;
    int count = 0;
};

// Held / went down / went up, for keys and buttons, with the events that wait for the next frame.
template <int N>
struct Switches {
    std::array<bool, N> held{}, down{}, up{};
    std::vector<std::pair<int, bool>> queue;

    // Applies at most one change per index in a frame. Press, release, press fed together give a
    // press on this Fold, a release on the next and a press on the one after.
    void Fold() {
        down.fill(false);
        up.fill(false);
        std::array<bool, N> changed{}, deferred{};
        std::vector<std::pair<int, bool>> later;
        for (auto [i, d] : queue) {
            // Once an event of an index is deferred, its later ones must follow it; applying one
            // now would reorder the presses and releases.
            if (deferred[i] || (changed[i] && held[i] != d)) {
                deferred[i] = true;
                later.emplace_back(i, d);
                continue;
            }
            // A repeated press of something already held is dropped, so key repeat from a back-end
            // raises no new down flag.
            if (held[i] == d) continue;
            held[i] = d;
            (d ? down : up)[i] = true;
            changed[i] = true;
        }
        queue = std::move(later);
    }
};

struct State {
    std::vector<PointerEvent> pointerQueue;
    std::vector<Touch> touches;
    std::map<int, Vector2> lastPositions;  // per finger, at the end of the previous frame
    std::map<int, double> lastChange;
    std::map<int, TapMemory> taps;

    // Buttons as fed, kept apart from held, down and up below, which Update may overlay with
    // finger 0. If they were shared, the finger's press would stay held after it lifts, as no
    // button release is queued.
    Switches<kButtons> fedButtons;
    Switches<kKeys> keys;
    std::array<bool, kButtons> held{}, down{}, up{};
    Vector2 fedMouse, mouse, lastMouse;
    bool feedLeftHeld = false;
    bool mouseAsTouch = false;
};

State& S() {
    static State s;
    return s;
}

bool Ends(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

void FoldTouches(State& s) {
    double now = core::Time::unscaledTimeAsDouble();
    // Ended touches have been readable for one whole frame. They must go before the events are
    // read, or a new Down of the same finger would be taken as a move of the old touch.
    std::erase_if(s.touches, [](const Touch& t) { return Ends(t.phase); });
    std::map<int, bool> settled;  // the finger began or ended this frame: later events wait
    std::vector<PointerEvent> later;
    for (const PointerEvent& e : s.pointerQueue) {
        // A Down, Move and Up fed together give Began at the Down position now; the Move and Up
        // are applied on the next Update, which reports Ended.
        if (settled[e.finger]) {
            later.push_back(e);
            continue;
        }
        auto it = std::find_if(s.touches.begin(), s.touches.end(),
                               [&](const Touch& t) { return t.fingerId == e.finger; });
        if (it == s.touches.end()) {
            if (e.action != PointerAction::Down) continue;  // a move or release of a finger that is not down
            Touch t;
            t.fingerId = e.finger;
            t.phase = TouchPhase::Began;
            t.position = e.pos;
            TapMemory& tap = s.taps[e.finger];
            // Measured from the previous release: after a single tap released at 2.0 s, a press at
            // 2.4 s and 30 px away gives 2, while one at 2.6 s starts again at 1.
            bool again = now - tap.time <= kTapInterval && Vector2::Distance(tap.pos, e.pos) <= kTapDistance;
            t.tapCount = again ? tap.count + 1 : 1;
            s.touches.push_back(t);
            s.lastPositions[e.finger] = e.pos;
            settled[e.finger] = true;
            continue;
        }
        // A second Down of a finger already down also gets here, and therefore acts as a move.
        it->position = e.pos;
        if (e.action == PointerAction::Up || e.action == PointerAction::Cancel) {
            it->phase = e.action == PointerAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            settled[e.finger] = true;
        }
    }
    s.pointerQueue = std::move(later);
    for (Touch& t : s.touches) {
        // A Began left over from the previous frame is not settled in this one, so it turns into
        // Stationary or Moved below.
        bool began = settled[t.fingerId] && t.phase == TouchPhase::Began;
        if (!began && !Ends(t.phase)) t.phase = TouchPhase::Stationary;
        Vector2 last = s.lastPositions.count(t.fingerId) ? s.lastPositions[t.fingerId] : t.position;
        t.deltaPosition = began ? Vector2::zero() : t.position - last;
        if (!began && !Ends(t.phase) && t.deltaPosition != Vector2::zero()) t.phase = TouchPhase::Moved;
        s.lastPositions[t.fingerId] = t.position;
        if (t.phase != TouchPhase::Stationary) {
            auto lc = s.lastChange.find(t.fingerId);
            // A touch that began at 10.0 s and first moves at 10.5 s gets 0.5 here; the stationary
            // frames in between leave both the value and its base time alone.
            t.deltaTime = began || lc == s.lastChange.end() ? 0.0f : static_cast<float>(now - lc->second);
            s.lastChange[t.fingerId] = now;
        }
        // The next press is measured from this release time. A canceled touch is not stored, so
        // the finger's earlier tap memory stays as it was.
        if (t.phase == TouchPhase::Ended) s.taps[t.fingerId] = TapMemory{now, t.position, t.tapCount};
        if (Ends(t.phase)) {
            s.lastChange.erase(t.fingerId);
            s.lastPositions.erase(t.fingerId);
        }
    }
}

std::string Lower(const std::string& s) {
    std::string out = s;
    // tolower is undefined for negative values other than EOF, so bytes above 127 go through
    // unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const std::map<std::string, Key>& KeyNames() {
    static const std::map<std::string, Key> names = [] {
        std::map<std::string, Key> m;
        for (int i = 1; i < kKeys; ++i) m[Lower(KeyName(static_cast<Key>(i)))] = static_cast<Key>(i);
        // Adds "0" to "9" and relies on Alpha0 to Alpha9 being consecutive in Key.
        for (int d = 0; d <= 9; ++d)
            m[std::string(1, static_cast<char>('0' + d))] =
                static_cast<Key>(static_cast<int>(Key::Alpha0) + d);
        m["return"] = Key::Enter;
        m["esc"] = Key::Escape;
        m["left"] = Key::LeftArrow;
        m["right"] = Key::RightArrow;
        m["up"] = Key::UpArrow;
        m["down"] = Key::DownArrow;
        m["`"] = Key::Backquote;
        return m;
    }();
    return names;
}

bool ValidButton(int b) {
    return b >= 0 && b < kButtons;
}
bool ValidKey(Key k) {
    return k > Key::None && k < Key::Count;
}

}  // namespace

const char* KeyName(Key key) {
    // Indexed by the Key value, so the order must match the enum; the assert below catches a wrong
    // count but not swapped names.
    static const char* const names[] = {
        "None",    "A",         "B",         "C",          "D",           "E",
        "F",       "G",         "H",         "I",          "J",           "K",
        "L",       "M",         "N",         "O",          "P",           "Q",
        "R",       "S",         "T",         "U",          "V",           "W",
        "X",       "Y",         "Z",         "Alpha0",     "Alpha1",      "Alpha2",
        "Alpha3",  "Alpha4",    "Alpha5",    "Alpha6",     "Alpha7",      "Alpha8",
        "Alpha9",  "Escape",    "Space",     "Enter",      "Tab",         "Backspace",
        "Delete",  "Backquote", "Minus",     "Equals",     "LeftArrow",   "RightArrow",
        "UpArrow", "DownArrow", "F1",        "F2",         "F3",          "F4",
        "F5",      "F6",        "F7",        "F8",         "F9",          "F10",
        "F11",     "F12",       "LeftShift", "RightShift", "LeftControl", "RightControl",
        "LeftAlt", "RightAlt"};
    static_assert(sizeof(names) / sizeof(names[0]) == kKeys);
    int i = static_cast<int>(key);
    return i >= 0 && i < kKeys ? names[i] : "None";
}

std::optional<Key> KeyFromName(const std::string& name) {
    auto it = KeyNames().find(Lower(name));
    if (it == KeyNames().end()) return std::nullopt;
    return it->second;
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}

const std::vector<Touch>& Input::touches() {
    return S().touches;
}

Vector2 Input::mousePosition() {
    return S().mouse;
}
bool Input::GetMouseButton(int b) {
    return ValidButton(b) && S().held[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().down[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().up[static_cast<size_t>(b)];
}

bool Input::GetKey(Key k) {
    return ValidKey(k) && S().keys.held[static_cast<size_t>(k)];
}
bool Input::GetKeyDown(Key k) {
    return ValidKey(k) && S().keys.down[static_cast<size_t>(k)];
}
bool Input::GetKeyUp(Key k) {
    return ValidKey(k) && S().keys.up[static_cast<size_t>(k)];
}

bool Input::anyKey() {
    const State& s = S();
    return std::any_of(s.keys.held.begin(), s.keys.held.end(), [](bool b) { return b; }) ||
           std::any_of(s.held.begin(), s.held.end(), [](bool b) { return b; });
}

bool Input::anyKeyDown() {
    const State& s = S();
    return std::any_of(s.keys.down.begin(), s.keys.down.end(), [](bool b) { return b; }) ||
           std::any_of(s.down.begin(), s.down.end(), [](bool b) { return b; });
}

float Input::GetAxisRaw(const std::string& name) {
    // Opposite keys held together cancel to 0, while two keys for the same direction still give 1.
    auto pair = [](Key neg1, Key neg2, Key pos1, Key pos2) {
        float v = 0;
        if (GetKey(pos1) || GetKey(pos2)) v += 1;
        if (GetKey(neg1) || GetKey(neg2)) v -= 1;
        return v;
    };
    if (name == "Horizontal") return pair(Key::A, Key::LeftArrow, Key::D, Key::RightArrow);
    if (name == "Vertical") return pair(Key::S, Key::DownArrow, Key::W, Key::UpArrow);
    if (name == "Mouse X") return (S().mouse.x - S().lastMouse.x) * 0.1f;
    if (name == "Mouse Y") return (S().mouse.y - S().lastMouse.y) * 0.1f;
    return 0;
}

void Input::FeedPointer(int fingerId, PointerAction action, Vector2 pixels) {
    S().pointerQueue.push_back(PointerEvent{fingerId, action, pixels});
}

void Input::FeedMouseButton(int button, bool down) {
    State& s = S();
    if (!ValidButton(button)) return;
    s.fedButtons.queue.emplace_back(button, down);
    if (button == 0 && s.mouseAsTouch && down != s.feedLeftHeld) {
        s.feedLeftHeld = down;
        // Uses the last fed mouse position, so a back-end must feed the move to the press point
        // before the button.
        FeedPointer(0, down ? PointerAction::Down : PointerAction::Up, s.fedMouse);
    }
}

void Input::FeedMouseMove(Vector2 pixels) {
    State& s = S();
    s.fedMouse = pixels;
    if (s.mouseAsTouch && s.feedLeftHeld) FeedPointer(0, PointerAction::Move, pixels);
}

void Input::FeedKey(Key key, bool down) {
    if (ValidKey(key)) S().keys.queue.emplace_back(static_cast<int>(key), down);
}

void Input::SetMouseAsTouch(bool on) {
    S().mouseAsTouch = on;
}
bool Input::mouseAsTouch() {
    return S().mouseAsTouch;
}

void Input::Update() {
    State& s = S();
    s.keys.Fold();
    s.fedButtons.Fold();
    FoldTouches(s);
    s.lastMouse = s.mouse;
    s.mouse = s.fedMouse;
    s.held = s.fedButtons.held;
    s.down = s.fedButtons.down;
    s.up = s.fedButtons.up;
    // Skipped when the mouse itself produces finger 0, since buttons and position were already
    // taken from the fed mouse state.
    if (!s.mouseAsTouch) {
        // Finger 0 drives the mouse, as a phone's first finger does.
        for (const Touch& t : s.touches) {
            if (t.fingerId != 0) continue;
            s.mouse = t.position;
            // Written back so the mouse stays where the finger lifted instead of jumping to an
            // older fed position on the next Update.
            s.fedMouse = t.position;
            if (t.phase == TouchPhase::Began) s.down[0] = true;
            if (Ends(t.phase))
                s.up[0] = true;
            else
                s.held[0] = true;
        }
    }
}

void Input::Reset() {
    // Also turns mouse-as-touch off, so a window back-end has to set it again.
    S() = State{};
}

}  // namespace pw::engine::input
