/*
 * Connects a page's canvas to the engine: browser events reach Input as fingers, mouse buttons and
 * keys, and the scene as pause and focus changes. Open creates the WebGL2 context, measures the
 * canvas and registers C callbacks, which receive the Browser as user data and hand each event to
 * its method. UpdateSize keeps the sizes with which ToFrame converts positions, so it has to run
 * again after the canvas changes. Touches and the left mouse button share the finger ids. The
 * destructor unregisters the callbacks, since they hold a raw pointer.
 */
#include "engine/platform/web/Browser.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace pw::engine::platform {

using input::Input;
using input::PointerAction;

namespace {

constexpr float kCssDpi = 96.0f;  // a CSS pixel is 1/96 inch

// The GPU's name, unmasked where the browser allows it (C heap copy, freed by the caller).
EM_JS(char*, UnmaskedRenderer, (), {
    var gl = GL.currentContext && GL.currentContext.GLctx;
    var name = "";
    if (gl) {
        // Without the extension the plain renderer string is used, which may be a generic one.
        // With no current context the name stays empty.
        var info = gl.getExtension("WEBGL_debug_renderer_info");
        name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || "");
    }
    var n = lengthBytesUTF8(name) + 1;
    var p = _malloc(n);
    stringToUTF8(name, p, n);
    return p;
});

// The canvas's top left corner in the page's viewport (CSS pixels).
EM_JS(void, CanvasOrigin, (const char* selector, double* left, double* top), {
    var c = document.querySelector(UTF8ToString(selector));
    var r = c ? c.getBoundingClientRect() : {left : 0, top : 0};
    HEAPF64[left >> 3] = r.left;
    HEAPF64[top >> 3] = r.top;
});

// Codes name the physical key rather than the character typed: the key marked A on a French
// keyboard arrives as "KeyQ". As the result is found by offset, Key has to list its letters,
// digits and function keys in unbroken runs; "KeyC" gives Key::A + 2.
input::Key MapKey(const char* code) {
    using input::Key;
    std::string c = code;
    if (c.size() == 4 && c.rfind("Key", 0) == 0 && c[3] >= 'A' && c[3] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (c[3] - 'A'));
    if (c.size() == 6 && c.rfind("Digit", 0) == 0 && c[5] >= '0' && c[5] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (c[5] - '0'));
    if (c.size() >= 2 && c.size() <= 3 && c[0] == 'F') {
        // Text without a leading number gives 0 and fails the range test. "F13" fails it too, is
        // not in the table below and ends as Key::None.
        int n = std::atoi(c.c_str() + 1);
        if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
    }
    static const std::map<std::string, Key> named = {
        {"Escape", Key::Escape},         {"Space", Key::Space},
        {"Enter", Key::Enter},           {"NumpadEnter", Key::Enter},
        {"Tab", Key::Tab},               {"Backspace", Key::Backspace},
        {"Delete", Key::Delete},         {"Backquote", Key::Backquote},
        {"Minus", Key::Minus},           {"Equal", Key::Equals},
        {"ArrowLeft", Key::LeftArrow},   {"ArrowRight", Key::RightArrow},
        {"ArrowUp", Key::UpArrow},       {"ArrowDown", Key::DownArrow},
        {"ShiftLeft", Key::LeftShift},   {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftControl}, {"ControlRight", Key::RightControl},
        {"AltLeft", Key::LeftAlt},       {"AltRight", Key::RightAlt},
    };
    auto it = named.find(c);
    return it == named.end() ? Key::None : it->second;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    static_cast<Browser*>(user)->Touch(type, e);
    return EM_TRUE;  // no page scrolling, zooming or emulated mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    static_cast<Browser*>(user)->Mouse(type, e);
    // Returning true cancels the browser's default action, here for presses and releases but not
    // for plain movement.
    return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    // The key is fed to Input even when the browser keeps it, so F5 reaches the game and still
    // reloads the page.
    static_cast<Browser*>(user)->Key(type, e);
    // The browser keeps its own keys (reload, full screen, developer tools).
    return MapKey(e->code) != input::Key::None && std::strcmp(e->code, "F5") != 0 &&
           std::strcmp(e->code, "F11") != 0 && std::strcmp(e->code, "F12") != 0;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<Browser*>(user)->Visibility(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
    // One callback serves both focus and blur; the event type tells them apart.
    static_cast<Browser*>(user)->Focus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

}  // namespace

// Callbacks are registered only once the context exists, so a failed call leaves none behind.
std::unique_ptr<Browser> Browser::Open(const std::string& canvas, core::Scene* scene, std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    // Fills in the defaults first, so the attributes not set below have defined values.
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    // An opaque canvas keeps the page behind it from showing through, whatever alpha the frame
    // leaves.
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    // The renderer draws into its own (multisampled) target and copies it to the canvas; a copy into
    // a multisampled canvas is not allowed in WebGL2.
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.enableExtensionsByDefault = EM_TRUE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(canvas.c_str(), &attrs);
    // Valid handles are positive; zero or a negative result is an error code, which goes into the
    // message.
    if (ctx <= 0) {
        error = "the browser gives no WebGL2 context (error " + std::to_string(static_cast<long>(ctx)) + ")";
        return nullptr;
    }
    emscripten_webgl_make_context_current(ctx);

    std::unique_ptr<Browser> b(new Browser());
    b->canvas_ = canvas;
    b->scene_ = scene;
    b->context_ = static_cast<int>(ctx);
    // Asks the current context, so this has to come after the context is made current. The text
    // was allocated on the C heap by the script and is freed once copied.
    char* name = UnmaskedRenderer();
    b->glRenderer_ = name;
    std::free(name);
    for (const char* soft : {"SwiftShader", "llvmpipe", "softpipe"})
        if (b->glRenderer_.find(soft) != std::string::npos) b->softwareGl_ = true;
    // Sizes the canvas before any event can arrive, as ToFrame needs the result.
    b->UpdateSize();

    const char* c = b->canvas_.c_str();
    Browser* self = b.get();
    emscripten_set_touchstart_callback(c, self, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(c, self, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(c, self, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(c, self, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(c, self, EM_FALSE, OnMouse);
    // A press has to start on the canvas, but movement and release are heard on the whole window,
    // so a drag that leaves the canvas still ends properly.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnKey);
    emscripten_set_visibilitychange_callback(self, EM_FALSE, OnVisibility);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnFocus);
    return b;
}

Browser::~Browser() {
    const char* c = canvas_.c_str();
    // A null callback unregisters the handler. Clearing both targets for each touch and mouse
    // event covers whichever of them Open used; a handler left behind would be called with a
    // dangling pointer.
    for (const char* target : {c, EMSCRIPTEN_EVENT_TARGET_WINDOW}) {
        emscripten_set_touchstart_callback(target, nullptr, EM_FALSE, nullptr);
        emscripten_set_touchmove_callback(target, nullptr, EM_FALSE, nullptr);
        emscripten_set_touchend_callback(target, nullptr, EM_FALSE, nullptr);
        emscripten_set_touchcancel_callback(target, nullptr, EM_FALSE, nullptr);
        emscripten_set_mousedown_callback(target, nullptr, EM_FALSE, nullptr);
        emscripten_set_mouseup_callback(target, nullptr, EM_FALSE, nullptr);
        emscripten_set_mousemove_callback(target, nullptr, EM_FALSE, nullptr);
    }
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void Browser::UpdateSize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &w, &h);
    double ratio = emscripten_get_device_pixel_ratio();
    // A canvas that is not laid out reports no size; the last usable values are kept.
    if (w <= 0 || h <= 0 || ratio <= 0) return;
    // Exact comparison works because the stored values are plain copies of earlier readings. The
    // ratio is compared too, since it can change, as with page zoom, without a change in CSS size.
    if (w == cssWidth_ && h == cssHeight_ && ratio == ratio_) return;
    cssWidth_ = w;
    cssHeight_ = h;
    ratio_ = ratio;
    // A 390 x 844 canvas at a ratio of 3 gets a 1170 x 2532 buffer and a density of 288.
    fbWidth_ = std::max(1, static_cast<int>(std::lround(w * ratio)));
    fbHeight_ = std::max(1, static_cast<int>(std::lround(h * ratio)));
    // Setting a canvas's size clears its drawing buffer, so this must not run for an unchanged
    // size.
    emscripten_set_canvas_element_size(canvas_.c_str(), fbWidth_, fbHeight_);
    core::Screen::Set(fbWidth_, fbHeight_, kCssDpi * static_cast<float>(ratio));
}

void Browser::ToFrame(double x, double y, float& fx, float& fy) const {
    // The factors come from the rounded buffer size rather than the ratio, so the canvas's right
    // edge lands exactly on fbWidth_. For a 400 x 300 canvas with an 800 x 600 buffer, (100, 50)
    // becomes (200, 500).
    double kx = cssWidth_ > 0 ? fbWidth_ / cssWidth_ : 1, ky = cssHeight_ > 0 ? fbHeight_ / cssHeight_ : 1;
    fx = static_cast<float>(x * kx);
    fy = static_cast<float>(fbHeight_ - y * ky);
}

// Browser identifiers can be arbitrary numbers, so each touch is given a small id that it keeps
// until it ends. An unknown touch that is not starting gives -1.
int Browser::FingerFor(long identifier, bool starting) {
    auto it = fingers_.find(identifier);
    if (it != fingers_.end()) return it->second;
    if (!starting) return -1;
    int id = 0;
    // Looks for the lowest free id. With 0 and 2 taken, the first pass finds 0 in use and moves
    // on; the second finds 1 free and breaks out before the increment, so 1 is returned.
    for (bool used = true; used; ++id) {
        used = false;
        for (auto& [touch, finger] : fingers_) used = used || finger == id;
        if (!used) break;
    }
    fingers_[identifier] = id;
    return id;
}

void Browser::Touch(int type, const void* event) {
    const auto* e = static_cast<const EmscriptenTouchEvent*>(event);
    PointerAction action = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? PointerAction::Down
                           : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? PointerAction::Move
                           : type == EMSCRIPTEN_EVENT_TOUCHEND  ? PointerAction::Up
                                                                : PointerAction::Cancel;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists touches that did not change, and feeding those would repeat an
        // action for fingers that did nothing.
        if (!t.isChanged) continue;
        int finger = FingerFor(t.identifier, action == PointerAction::Down);
        // Drops a move or end whose start was not seen here.
        if (finger < 0) continue;
        float fx, fy;
        ToFrame(static_cast<double>(t.targetX), static_cast<double>(t.targetY), fx, fy);
        Input::FeedPointer(finger, action, {fx, fy});
        // Frees the id only after the last action has been fed under it, so the next new touch may
        // reuse it.
        if (action == PointerAction::Up || action == PointerAction::Cancel) fingers_.erase(t.identifier);
    }
}

void Browser::Mouse(int type, const void* event) {
    const auto* e = static_cast<const EmscriptenMouseEvent*>(event);
    // Positions relative to the canvas, also for the window-wide move and release.
    double left = 0, top = 0;
    // Read for each event, because scrolling or a layout change can move the canvas within the
    // viewport.
    CanvasOrigin(canvas_.c_str(), &left, &top);
    float fx, fy;
    ToFrame(static_cast<double>(e->clientX) - left, static_cast<double>(e->clientY) - top, fx, fy);
    // The left button is finger 0 (which also drives Input's mouse); the others are mouse buttons.
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        // While the left button is held, movement belongs to finger 0; otherwise it is only
        // hovering.
        if (mouseFinger_) Input::FeedPointer(0, PointerAction::Move, {fx, fy});
        else Input::FeedMouseMove({fx, fy});
        return;
    }
    bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (e->button == 0) {
        // Ignores a release whose press did not begin on the canvas, which the window-wide
        // listener also delivers, and a second press while the button is held.
        if (down == mouseFinger_) return;
        mouseFinger_ = down;
        Input::FeedPointer(0, down ? PointerAction::Down : PointerAction::Up, {fx, fy});
        return;
    }
    Input::FeedMouseMove({fx, fy});
    // The browser numbers the middle button 1 and the right button 2, while Input has them the
    // other way round.
    int b = e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
    if (b >= 0) Input::FeedMouseButton(b, down);
}

void Browser::Key(int type, const void* event) {
    const auto* e = static_cast<const EmscriptenKeyboardEvent*>(event);
    // Auto-repeat is dropped, so a held key is fed as one press.
    if (e->repeat) return;
    input::Key k = MapKey(e->code);
    if (k != input::Key::None) Input::FeedKey(k, type == EMSCRIPTEN_EVENT_KEYDOWN);
}

void Browser::Visibility(bool hidden) {
    // Visibility and Focus both do nothing when Open was given no scene.
    if (scene_) scene_->NotifyPause(hidden);
}

void Browser::Focus(bool focused) {
    if (scene_) scene_->NotifyFocus(focused);
}

}  // namespace pw::engine::platform
