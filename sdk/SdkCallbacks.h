// Callbacks that an outside-service stand-in answers with "later", as the real services do: each
// runs on the main thread at the next frame's input phase, in the order queued. Callbacks queued
// with no engine running are dropped with an error line.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Engine.h"

namespace pw::sdk {

class SdkCallbacks : public engine::core::Service {
public:
    static void Later(std::function<void()> fn);

    void Step(engine::core::Phase phase) override;
    bool Wants(engine::core::Phase phase) const override { return phase == engine::core::Phase::Input; }

private:
    std::vector<std::function<void()>> queued_;
};

}  // namespace pw::sdk
