// The pointer cursor on screen (desktop and browser): shown or hidden. The window applies the
// state on its next event poll; each change is traced ("cursor", {"visible": bool}).
#pragma once

namespace pw::engine::input {

class Cursor {
public:
    static bool visible() { return visible_; }
    static void SetVisible(bool visible);

private:
    static inline bool visible_ = true;
};

}  // namespace pw::engine::input
