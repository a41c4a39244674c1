// Touches, mouse, keyboard and raw axes as the game reads them each frame. The platform back-end
// (window), the script player (headless) or a test feeds events through the Feed* calls; the input
// service (InputService.h) folds them into this frame's state at Phase::Input.
//
// Folding rules:
//  - A finger that goes down is Began for one frame, then Moved (it moved since the last frame) or
//    Stationary, and Ended/Canceled for one frame, after which it is gone.
//  - A press and a release fed in the same frame are seen on two frames (the release waits), so no
//    press is ever lost; moves fed in one frame are merged into one.
//  - Tap count: a finger that goes down within 0.5 s and 60 px of the previous tap's release counts on.
//  - In a window (SetMouseAsTouch(true)) the left mouse button acts as finger 0. Otherwise finger 0
//    of the fed touches also drives the mouse position and button 0, so mouse-style readers work
//    with scripted touches too.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace pw::engine::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    math::Vector2 position;       // pixels, origin bottom-left
    math::Vector2 deltaPosition;  // since the last frame
    float deltaTime = 0;          // real seconds since this touch last changed
    int tapCount = 1;
};

// What a back-end reports about one finger.
enum class PointerAction { Down, Move, Up, Cancel };

enum class Key {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Escape,
    Space,
    Enter,
    Tab,
    Backspace,
    Delete,
    Backquote,
    Minus,
    Equals,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Count
};

// "A", "Alpha1" (or "1"), "Escape", "Space", "Enter" (or "Return"), "LeftArrow" (or "Left"), "F1",
// "Backquote"...; lookup ignores case. Unknown names give nullopt.
const char* KeyName(Key key);
std::optional<Key> KeyFromName(const std::string& name);

class Input {
public:
    // This frame's touches, in the order the fingers went down.
    static int touchCount();
    static Touch GetTouch(int index);  // a default Touch when out of range
    static const std::vector<Touch>& touches();

    // Mouse: position in pixels (origin bottom-left); b = 0 left, 1 right, 2 middle.
    static math::Vector2 mousePosition();
    static bool GetMouseButton(int b);      // held
    static bool GetMouseButtonDown(int b);  // went down this frame
    static bool GetMouseButtonUp(int b);    // went up this frame

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool anyKey();      // any key or mouse button held
    static bool anyKeyDown();  // any key or mouse button went down this frame

    // "Horizontal" (A/D, Left/Right: -1, 0, 1), "Vertical" (S/W, Down/Up), "Mouse X", "Mouse Y"
    // (pointer movement this frame in pixels times 0.1). Unknown names give 0.
    static float GetAxisRaw(const std::string& name);

    // Feeding (back-ends, the script player, tests). Positions in pixels, origin bottom-left.
    static void FeedPointer(int fingerId, PointerAction action, math::Vector2 pixels);
    static void FeedMouseButton(int button, bool down);
    static void FeedMouseMove(math::Vector2 pixels);
    static void FeedKey(Key key, bool down);

    // The window back-end turns this on: the left mouse button then acts as finger 0.
    static void SetMouseAsTouch(bool on);
    static bool mouseAsTouch();

    // Folds what was fed since the last call into this frame's state (the input service calls it
    // once a frame); Reset forgets every state and queued event.
    static void Update();
    static void Reset();
};

}  // namespace pw::engine::input
