// The screen the game draws to: size in pixels, dots per inch (0 when unknown: callers fall back)
// and the safe area. The platform back-end keeps it up to date.
#pragma once
#include "engine/math/Rect.h"

namespace pw::engine::core {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static math::Rect safeArea() { return safeArea_.width > 0 ? safeArea_ : math::Rect(0, 0, float(width_), float(height_)); }
    static void Set(int width, int height, float dpi) { width_ = width; height_ = height; dpi_ = dpi; }
    static void SetSafeArea(math::Rect r) { safeArea_ = r; }

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline float dpi_ = 0.0f;
    static inline math::Rect safeArea_{};
};

}  // namespace pw::engine::core
