// The in-game debug panel: shown and hidden with a key (Backquote, or F1) or from a script's
// "debug show|hide"; it reports each change through OnVisibilityChanged (the game manager freezes
// game time while it is open), shows the renderer's debug overlay while open, and records "panel" {"name": "DebugPanel", "event": "shown"|"hidden"}.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class DebugPanel : public pw::engine::core::Component {
public:
    static inline pw::engine::core::Event<bool> OnVisibilityChanged;  // visible

    static DebugPanel* Instance() { return instance_; }
    bool IsVisible() const { return visible_; }
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    void SetVisible(bool visible);

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline DebugPanel* instance_ = nullptr;
    bool visible_ = false;
};
