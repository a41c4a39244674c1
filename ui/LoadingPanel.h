// The loading screen: when shown it waits loadingDuration seconds of game time and raises
// OnLoadingFinished(false); ExtendLoading waits extendedDuration more and raises
// OnLoadingFinished(true). A progress bar (optional) fills over the time the screen may last.
// Waits of 0 or less end on the next frame. EndNow cuts the waits short.
#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "ui/UIPanel.h"

class LoadingPanel : public UIPanel {
public:
    float loadingDuration = 3;
    float extendedDuration = 3;
    pw::engine::core::Event<bool> OnLoadingFinished;            // extended
    pw::engine::core::Ref<pw::engine::ui::Image> progressFill;  // filled image, optional

    static void Reflect(pw::engine::core::Fields<LoadingPanel>& f);

    void ExtendLoading();
    // Ends the screen at once, as if every wait were over: the bar fills and OnLoadingFinished(true)
    // is raised. Does nothing while hidden or once finished.
    void EndNow();
    void Update() override;

protected:
    void OnShowPanel() override;

private:
    pw::engine::core::Routine Wait(float seconds, bool extended);
    pw::engine::core::RoutineHandle _wait = 0;
    float _shownAt = 0;
    bool _extending = false;
    bool _finished = false;
};
