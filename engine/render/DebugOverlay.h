// The debug overlay: frames per second and frame time in the top-left corner, and under them the
// labels of the immediate-mode GUI pass it runs each drawn frame (ui::ImmediateGui). F3 toggles it;
// Show/Hide do the same from code. Each change is raised through OnShownChanged(shown).
#pragma once
#include "engine/core/Event.h"

namespace pw::engine::render {

class UIPass;
struct FrameStats;

class DebugOverlay {
public:
    static core::Event<bool>& OnShownChanged();
    static bool IsShown() { return shown_; }
    static void Show() { SetShown(true); }
    static void Hide() { SetShown(false); }
    static void Toggle() { SetShown(!shown_); }
    static void SetShown(bool shown);

    // Smoothed over recent frames (real time).
    static float fps() { return fps_; }
    static float frameMs() { return frameMs_; }
    static int drawCalls() { return drawCalls_; }

    // Renderer side: reads the toggle key and the frame time each frame; draws when shown.
    static void Tick();
    static void RecordFrame(const FrameStats& stats);
    static void Draw(UIPass& pass, int width, int height, const FrameStats& stats);

private:
    static inline bool shown_ = false;
    static inline float fps_ = 0;
    static inline float frameMs_ = 0;
    static inline int drawCalls_ = 0;
};

}  // namespace pw::engine::render
