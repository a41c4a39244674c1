// The exploded puzzle's overlay on the gameplay screen: an optional slider that turns the object
// (0 to 1 is one full turn), hidden when the level ends.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/ui/Slider.h"
#include "game/BaseMiniGameUI.h"

namespace MiniGame::TestMiniGame {
class ExplodedPuzzleMiniGame;
}

class ExplodedPuzzleUI : public BaseMiniGameUI {
public:
    pw::engine::core::Ref<pw::engine::ui::Slider> slider;
    bool isSliderActive = false;
    pw::engine::core::Ref<MiniGame::TestMiniGame::ExplodedPuzzleMiniGame> _miniGame;
    float _previousValue = 0;

    ExplodedPuzzleUI() { miniGameClassName = "MiniGame.TestMiniGame.ExplodedPuzzleMiniGame"; }
    static void Reflect(pw::engine::core::Fields<ExplodedPuzzleUI>& f);

protected:
    void OnPrepareMiniGame(BaseMiniGame* miniGame) override;
    void OnStartMiniGame(BaseMiniGame* miniGame) override { (void)miniGame; }
    void OnFinishGame(BaseMiniGame* miniGame) override { (void)miniGame; }

private:
    pw::engine::core::Subscription _sliderListener = 0;  // added once, for the slider's lifetime
};
