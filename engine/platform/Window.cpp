/*
 * Runs a GLFW window and turns its events into engine input, screen size and scene notifications.
 * Open starts GLFW, creates the context, measures the framebuffer and then installs static
 * callbacks, which find their Window through the GLFW user pointer. PollEvents lets GLFW deliver
 * pending events to those callbacks. Cursor positions pass through ToFrame, which relies on the
 * framebuffer and frame sizes that UpdateScreen keeps in step. Destroying a Window shuts down GLFW
 * as a whole, so one should live at a time.
 */
#include "engine/platform/Window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"

namespace pw::engine::platform {

using input::Input;
using input::Key;

namespace {

// Keeps the latest GLFW error text so that Open can add the reason to its own message.
std::string g_glfwError;

void ErrorCallback(int code, const char* text) {
    g_glfwError = text ? text : ("GLFW error " + std::to_string(code));
}

// Letters, digits and function keys are mapped by offset, which needs Key to list each of these
// runs in the same unbroken order: GLFW_KEY_C is two past GLFW_KEY_A, so it gives Key::A + 2. A
// key with no counterpart gives Key::None, which OnKey drops.
Key MapKey(int k) {
    if (k >= GLFW_KEY_A && k <= GLFW_KEY_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - GLFW_KEY_A));
    if (k >= GLFW_KEY_0 && k <= GLFW_KEY_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - GLFW_KEY_0));
    if (k >= GLFW_KEY_F1 && k <= GLFW_KEY_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - GLFW_KEY_F1));
    switch (k) {
        case GLFW_KEY_ESCAPE:
            return Key::Escape;
        case GLFW_KEY_SPACE:
            return Key::Space;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            return Key::Enter;
        case GLFW_KEY_TAB:
            return Key::Tab;
        case GLFW_KEY_BACKSPACE:
            return Key::Backspace;
        case GLFW_KEY_DELETE:
            return Key::Delete;
        case GLFW_KEY_GRAVE_ACCENT:
            return Key::Backquote;
        case GLFW_KEY_MINUS:
            return Key::Minus;
        case GLFW_KEY_EQUAL:
            return Key::Equals;
        case GLFW_KEY_LEFT:
            return Key::LeftArrow;
        case GLFW_KEY_RIGHT:
            return Key::RightArrow;
        case GLFW_KEY_UP:
            return Key::UpArrow;
        case GLFW_KEY_DOWN:
            return Key::DownArrow;
        case GLFW_KEY_LEFT_SHIFT:
            return Key::LeftShift;
        case GLFW_KEY_RIGHT_SHIFT:
            return Key::RightShift;
        case GLFW_KEY_LEFT_CONTROL:
            return Key::LeftControl;
        case GLFW_KEY_RIGHT_CONTROL:
            return Key::RightControl;
        case GLFW_KEY_LEFT_ALT:
            return Key::LeftAlt;
        case GLFW_KEY_RIGHT_ALT:
            return Key::RightAlt;
        default:
            return Key::None;
    }
}

// Gives null until Open has set the user pointer, hence the checks in the callbacks.
Window* Self(GLFWwindow* w) {
    return static_cast<Window*>(glfwGetWindowUserPointer(w));
}

}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, int frameWidth, int frameHeight,
                                     core::Scene* scene, std::string& error, bool frameIsFramebuffer) {
    // GLFW accepts an error callback before glfwInit, so even a failed start has its text ready.
    glfwSetErrorCallback(ErrorCallback);
    if (!glfwInit()) {
        error = "could not start the window system (" + g_glfwError + ")";
        return nullptr;
    }
    // Window hints stay set between calls, so both attempts at creating the window below share
    // them.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    // GLFW may enlarge the window by the monitor's content scale, so the real framebuffer size has
    // to be read back after creation.
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    // Depth and stencil of the window's own framebuffer: the renderer may draw the frame straight into it.
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);

    // Shrink to fit the monitor's work area, keeping the frame's aspect ratio.
    int winW = frameWidth, winH = frameHeight;
    // Zero stands for an unknown density and is passed on to Screen as such.
    float dpi = 0;
    if (GLFWmonitor* mon = glfwGetPrimaryMonitor()) {
        int ax = 0, ay = 0, aw = 0, ah = 0;
        glfwGetMonitorWorkarea(mon, &ax, &ay, &aw, &ah);
        if (aw > 0 && ah > 0) {
            // The limit of 1 keeps a small frame from being enlarged. A 1080 x 1920 frame on a
            // 1920 x 1040 work area gives min(1, 1.636, 0.498), so the window becomes 538 x 957.
            float k = std::min({1.0f, 0.92f * static_cast<float>(aw) / static_cast<float>(frameWidth),
                                0.92f * static_cast<float>(ah) / static_cast<float>(frameHeight)});
            winW = std::max(1, static_cast<int>(std::lround(static_cast<float>(frameWidth) * k)));
            winH = std::max(1, static_cast<int>(std::lround(static_cast<float>(frameHeight) * k)));
        }
        int mmW = 0, mmH = 0;
        glfwGetMonitorPhysicalSize(mon, &mmW, &mmH);
        const GLFWvidmode* mode = glfwGetVideoMode(mon);
        // Millimetres become inches first: a mode 1920 wide on a 508 mm monitor gives 1920 / 20 =
        // 96.
        if (mmW > 0 && mode) dpi = static_cast<float>(mode->width) / (static_cast<float>(mmW) / 25.4f);
    }
    // The platform's own context API first (GLX on X11: a software rasteriser hands each frame to the
    // X server through shared memory, where EGL's X11 path sends it down the socket), then EGL.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
    GLFWwindow* w = glfwCreateWindow(winW, winH, title.c_str(), nullptr, nullptr);
    if (!w) {
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
        w = glfwCreateWindow(winW, winH, title.c_str(), nullptr, nullptr);
    }
    if (!w) {
        error = "could not open a window with an OpenGL ES 3 context (" + g_glfwError + ")";
        // No Window exists yet whose destructor would do this.
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent(w);
    // The swap interval applies to the current context, so this has to follow
    // glfwMakeContextCurrent.
    glfwSwapInterval(1);

    std::unique_ptr<Window> win(new Window());
    win->window_ = w;
    win->scene_ = scene;
    win->monitorDpi_ = dpi;
    // The raw pointer stays valid when the unique_ptr is moved, because the Window itself stays at
    // its heap address.
    glfwSetWindowUserPointer(w, win.get());
    glfwGetFramebufferSize(w, &win->fbWidth_, &win->fbHeight_);
    // The scale comes from the height alone and stays fixed for the window's life. A 1920 high
    // frame in a 957 high framebuffer gives about 2.006. The height test also avoids a division by
    // zero.
    win->frameScale_ = frameIsFramebuffer || win->fbHeight_ <= 0
                           ? 1.0f
                           : static_cast<float>(frameHeight) / static_cast<float>(win->fbHeight_);
    // These values last only if the framebuffer has no size yet; otherwise UpdateScreen derives
    // both from the framebuffer.
    win->frameWidth_ = frameWidth;
    win->frameHeight_ = frameHeight;
    win->UpdateScreen();
    // The callbacks read the fields filled in above, so they are installed after them.
    glfwSetFramebufferSizeCallback(w, OnFramebufferSize);
    glfwSetCursorPosCallback(w, OnCursor);
    glfwSetMouseButtonCallback(w, OnMouseButton);
    glfwSetKeyCallback(w, OnKey);
    glfwSetWindowIconifyCallback(w, OnIconify);
    glfwSetWindowFocusCallback(w, OnFocus);
    glfwSetWindowCloseCallback(w, OnClose);
    Input::SetMouseAsTouch(true);
    return win;
}

// Undoes Open, destroying the window before GLFW ends. The scene is not owned and is left alone.
Window::~Window() {
    Input::SetMouseAsTouch(false);
    if (window_) glfwDestroyWindow(window_);
    glfwTerminate();
}

void Window::UpdateScreen() {
    // The frame keeps its scale against the window: resizing changes the frame's size and shape.
    if (fbWidth_ > 0 && fbHeight_ > 0) {
        // At a scale of 2, a 600 x 900 framebuffer gives a 1200 x 1800 frame. The lower limit of 1
        // keeps ToFrame from dividing by zero.
        frameWidth_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(fbWidth_) * frameScale_)));
        frameHeight_ =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(fbHeight_) * frameScale_)));
    }
    // Density scales with the pixels: twice as many frame pixels over the same width means twice
    // as many per inch.
    float dpi = monitorDpi_ > 0 ? monitorDpi_ * frameScale_ : 0.0f;
    core::Screen::Set(frameWidth_, frameHeight_, dpi);
}

void Window::ToFrame(double x, double y, float& fx, float& fy) const {
    // Cursor positions come in window units, which on high-dpi displays can differ from
    // framebuffer pixels, so the window size is needed too.
    int ww = 1, wh = 1;
    glfwGetWindowSize(window_, &ww, &wh);
    // The frame is shown fitted and centred in the framebuffer (see Renderer::Present).
    float k = std::min(static_cast<float>(fbWidth_) / static_cast<float>(frameWidth_),
                       static_cast<float>(fbHeight_) / static_cast<float>(frameHeight_));
    float shownW = frameWidth_ * k, shownH = frameHeight_ * k;
    float ox = (fbWidth_ - shownW) * 0.5f, oy = (fbHeight_ - shownH) * 0.5f;
    // With an 800 x 600 window and frame and a 1600 x 1200 framebuffer, k is 2 and there are no
    // borders. Cursor (200, 150) becomes pixel (400, 900) after the vertical flip, then frame
    // position (200, 450).
    float px = static_cast<float>(x) * static_cast<float>(fbWidth_) / static_cast<float>(std::max(1, ww));
    float py = static_cast<float>(fbHeight_) -
               static_cast<float>(y) * static_cast<float>(fbHeight_) / static_cast<float>(std::max(1, wh));
    // Nothing is clamped: a point in the borders or outside the window gives values below 0 or
    // past the frame size.
    fx = (px - ox) / k;
    fy = (py - oy) / k;
}

void Window::OnFramebufferSize(GLFWwindow* w, int width, int height) {
    Window* self = Self(w);
    // A minimised window can report a zero size; the last usable one is kept so that the divisions
    // in ToFrame still work.
    if (!self || width <= 0 || height <= 0) return;
    self->fbWidth_ = width;
    self->fbHeight_ = height;
    self->UpdateScreen();
}

void Window::SetPointerInput(bool on) {
    pointerInput_ = on;
    Input::SetMouseAsTouch(on);
}

void Window::OnCursor(GLFWwindow* w, double x, double y) {
    Window* self = Self(w);
    if (!self || !self->pointerInput_) return;
    float fx, fy;
    self->ToFrame(x, y, fx, fy);
    Input::FeedMouseMove({fx, fy});
}

void Window::OnMouseButton(GLFWwindow* w, int button, int action, int) {
    Window* self = Self(w);
    if (!self || !self->pointerInput_) return;
    double x = 0, y = 0;
    // The button event carries no position, so the cursor is read and fed first; the press then
    // lands where the pointer is.
    glfwGetCursorPos(w, &x, &y);
    float fx, fy;
    self->ToFrame(x, y, fx, fy);
    Input::FeedMouseMove({fx, fy});
    // Input's order is left, right, middle. Further buttons give -1 and feed no press, though
    // their position has been fed.
    int b = button == GLFW_MOUSE_BUTTON_LEFT     ? 0
            : button == GLFW_MOUSE_BUTTON_RIGHT  ? 1
            : button == GLFW_MOUSE_BUTTON_MIDDLE ? 2
                                                 : -1;
    if (b >= 0) Input::FeedMouseButton(b, action == GLFW_PRESS);
}

void Window::OnKey(GLFWwindow*, int key, int, int action, int) {
    // A held key counts as one press, so the system's key repeat is dropped.
    if (action == GLFW_REPEAT) return;
    Key k = MapKey(key);
    if (k != Key::None) Input::FeedKey(k, action == GLFW_PRESS);
}

void Window::OnIconify(GLFWwindow* w, int iconified) {
    Window* self = Self(w);
    if (self && self->scene_) self->scene_->NotifyPause(iconified == GLFW_TRUE);
}

void Window::OnFocus(GLFWwindow* w, int focused) {
    Window* self = Self(w);
    if (self && self->scene_) self->scene_->NotifyFocus(focused == GLFW_TRUE);
}

// GLFW sets the window's close flag before this call, so ShouldClose turns true as well.
void Window::OnClose(GLFWwindow*) {
    core::Application::Quit(0);
}

void Window::PollEvents() {
    glfwPollEvents();
    // Cursor changes take effect at the next poll, and GLFW is called only when the visibility
    // differs from what the window shows.
    if (input::Cursor::visible() != cursorShown_) {
        cursorShown_ = input::Cursor::visible();
        glfwSetInputMode(window_, GLFW_CURSOR, cursorShown_ ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_HIDDEN);
    }
}
// With the swap interval of 1 set in Open, this can wait for the display's refresh and so pace the
// caller.
void Window::SwapBuffers() {
    glfwSwapBuffers(window_);
}
bool Window::ShouldClose() const {
    return glfwWindowShouldClose(window_) != 0;
}

}  // namespace pw::engine::platform
