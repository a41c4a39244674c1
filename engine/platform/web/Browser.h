// The browser back-end: a canvas that fills the page, drawn through a WebGL2 context at the device
// pixel ratio, its drawing buffer and core::Screen following the canvas's size (resizes, orientation
// changes). Touch events feed Input's fingers with ids and phases (the lowest free id for each new
// finger); the mouse's left button is finger 0 on desktop browsers (finger 0 also drives Input's
// mouse, as with scripted touches), its other buttons are mouse buttons. Keys feed Input; the
// page going hidden or visible is the application's pause, the window's focus its focus. Positions
// are converted to the game's frame pixels (origin bottom left).
#pragma once
#include <map>
#include <memory>
#include <string>

namespace pw::engine::core {
class Scene;
}

namespace pw::engine::platform {

class Browser {
public:
    // Takes the canvas (a CSS selector such as "#canvas") and makes its WebGL2 context current.
    // Null with the reason in `error`.
    static std::unique_ptr<Browser> Open(const std::string& canvas, core::Scene* scene, std::string& error);
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    // Sizes the drawing buffer to the canvas's CSS size times the device pixel ratio (a cheap check
    // when nothing changed); called before each frame.
    void UpdateSize();
    int framebufferWidth() const { return fbWidth_; }
    int framebufferHeight() const { return fbHeight_; }
    // The canvas's size in CSS pixels.
    double cssWidth() const { return cssWidth_; }
    double cssHeight() const { return cssHeight_; }
    // True when the browser draws WebGL in software (SwiftShader, llvmpipe).
    bool softwareGl() const { return softwareGl_; }
    // The GPU's name as the browser gives it (unmasked where it allows).
    const std::string& glRenderer() const { return glRenderer_; }

    // Event handlers (C callbacks of the html5 API); `Browser*` is their user data.
    void Touch(int type, const void* event);
    void Mouse(int type, const void* event);
    void Key(int type, const void* event);
    void Visibility(bool hidden);
    void Focus(bool focused);

private:
    Browser() = default;
    // CSS pixels inside the canvas (origin top left) to frame pixels (origin bottom left).
    void ToFrame(double x, double y, float& fx, float& fy) const;
    int FingerFor(long identifier, bool starting);

    std::string canvas_;
    core::Scene* scene_ = nullptr;
    int context_ = 0;
    int fbWidth_ = 0, fbHeight_ = 0;
    double cssWidth_ = 0, cssHeight_ = 0, ratio_ = 0;
    bool softwareGl_ = false;
    std::string glRenderer_;
    std::map<long, int> fingers_;  // touch identifier -> finger id
    bool mouseFinger_ = false;     // the left button holds finger 0
};

}  // namespace pw::engine::platform
