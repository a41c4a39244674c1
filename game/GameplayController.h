// A minimal stand-alone gameplay stand-in: while active, the primary pointer button wins and the
// secondary one loses; each end plays a haptic pulse and raises OnGameplayFinished(success).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"

class GameplayController : public pw::engine::core::Component {
public:
    pw::engine::core::Event<bool> OnGameplayFinished;  // success

    static void Reflect(pw::engine::core::Fields<GameplayController>& f) { (void)f; }
    bool IsActive() const { return _isActive; }
    void StartGameplay() { _isActive = true; }
    void RetryGameplay() { _isActive = true; }
    void FinishGameplay(bool success);
    void Update() override;

private:
    bool _isActive = false;
};
