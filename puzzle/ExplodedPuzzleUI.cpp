#include "puzzle/ExplodedPuzzleUI.h"

#include "engine/core/GameObject.h"
#include "puzzle/ExplodedPuzzleMiniGame.h"

using namespace pw::engine;
using MiniGame::TestMiniGame::ExplodedPuzzleMiniGame;

void ExplodedPuzzleUI::Reflect(core::Fields<ExplodedPuzzleUI>& f) {
    f.Base<BaseMiniGameUI>()
        .Field("slider", &ExplodedPuzzleUI::slider)
        .Field("isSliderActive", &ExplodedPuzzleUI::isSliderActive);
}

void ExplodedPuzzleUI::OnPrepareMiniGame(BaseMiniGame* miniGame) {
    auto* game = dynamic_cast<ExplodedPuzzleMiniGame*>(miniGame);
    _miniGame = game;
    ui::Slider* s = slider.get();
    if (!isSliderActive || !game || !s) return;
    // Each level has its own mini-game, so the close listener is added to the new one.
    game->OnCloseSlider.Subscribe(*this, [this] {
        if (ui::Slider* sl = slider.get()) sl->gameObject().SetActive(false);
    });
    s->gameObject().SetActive(true);
    // Back to the start without a change event: the new level keeps its authored angle.
    s->SetValueWithoutNotify(0);
    _previousValue = s->value();
    if (_sliderListener == 0)
        _sliderListener = s->onValueChanged.Subscribe(*this, [this](float value) {
            if (ExplodedPuzzleMiniGame* g = _miniGame.get()) g->OnSliderValueChanged(_previousValue, value);
            _previousValue = value;
        });
}
