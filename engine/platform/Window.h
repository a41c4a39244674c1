// The desktop window: GLFW with an OpenGL ES 3.0 context (through the platform's own context API,
// else EGL), a depth and stencil buffer, vsync, resizing and high-dpi framebuffers. The left mouse button
// drives touch 0 (Input::SetMouseAsTouch), other buttons, movement and keys are fed to Input; positions are
// converted to the game's frame pixels (origin bottom left) and core::Screen follows the frame size. The
// frame is either the window's own framebuffer (drawn with no scaling, the fast way) or a fixed size scaled
// to fit it. Iconify and focus changes go to the scene as pause and focus notifications; closing the window
// asks the application to quit.
#pragma once
#include <memory>
#include <string>

struct GLFWwindow;

namespace pw::engine::core {
class Scene;
}

namespace pw::engine::platform {

class Window {
public:
    // Opens a window for a frame of `frameWidth` x `frameHeight` pixels, shrunk to fit the monitor.
    // With `frameIsFramebuffer` the frame is the window's framebuffer and follows its size; else
    // the frame keeps its size and scale against the window (scaled when shown). Null with the
    // reason in `error`.
    static std::unique_ptr<Window> Open(const std::string& title, int frameWidth, int frameHeight,
                                        core::Scene* scene, std::string& error,
                                        bool frameIsFramebuffer = false);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles pending window events (feeding input).
    void PollEvents();
    // Whether the real mouse feeds input (on by default). Off while a stand-in player drives the
    // pointer (autoplay, a script): the cursor is ignored and touch 0 drives the mouse, as headless.
    void SetPointerInput(bool on);
    void SwapBuffers();
    bool ShouldClose() const;
    // Size of the window's own framebuffer in pixels (high-dpi aware).
    int framebufferWidth() const { return fbWidth_; }
    int framebufferHeight() const { return fbHeight_; }
    // The game's frame size (core::Screen).
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }

private:
    Window() = default;
    static void OnFramebufferSize(GLFWwindow* w, int width, int height);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnIconify(GLFWwindow* w, int iconified);
    static void OnFocus(GLFWwindow* w, int focused);
    static void OnClose(GLFWwindow* w);
    void UpdateScreen();
    // Window coordinates (origin top left, screen units) to frame pixels (origin bottom left).
    void ToFrame(double x, double y, float& fx, float& fy) const;

    GLFWwindow* window_ = nullptr;
    core::Scene* scene_ = nullptr;
    int fbWidth_ = 0, fbHeight_ = 0;
    int frameWidth_ = 0, frameHeight_ = 0;
    float frameScale_ = 1;  // frame pixels per framebuffer pixel
    bool pointerInput_ = true;  // the real mouse feeds input
    float monitorDpi_ = 0;
    bool cursorShown_ = true;  // what the window shows of input::Cursor
};

}  // namespace pw::engine::platform
