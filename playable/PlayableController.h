// The playable ad's flow, placed in the scene by the application (--playable, and the playable's web
// page), which also has the UI manager skip the loading screen: the game plays the chosen levels, the
// first level with the tutorial hand on the piece to tap; each level-complete screen moves on by itself after a moment; after the last
// level, or after `playSeconds` of play, the end card takes the screen and its PlayButton opens the
// store page. While the ad is not viewable, game time stands still and sound is muted, until the next
// change. The marketing layer runs on the playable platform set and the store keeps nothing (the
// application gives the playable an in-memory store).
//
// Traced as kind "playable" {"event": "started" (levels, seconds), "end_card" (reason "levels" or
// "time", levels, seconds), "viewable" (value)}. Headless scripts switch viewability with
// `at N viewable off|on`.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/GameState.h"
#include "playable/PlayableEndCard.h"
#include "playable/PlayableSettings.h"
#include "playable/PlayableTutorial.h"

class UIManager;

class PlayableController : public pw::engine::core::Component {
public:
    PlayableSettings settings;
    pw::engine::core::Ref<UIManager> uiManager;

    static PlayableController* Instance() { return _instance; }
    // Makes the marketing layer read the playable's settings asset (before the facade is created).
    static void UseMarketingSettings();

    void SetViewable(bool viewable);
    bool IsViewable() const { return _viewable; }
    bool IsEndCardShown() const { return static_cast<bool>(_endCard); }
    PlayableEndCard* endCard() const { return _endCard.get(); }
    PlayableTutorial* tutorial() const { return _tutorial.get(); }
    int LevelsFinished() const { return _levelsFinished; }
    float PlayedSeconds() const { return _playedSeconds; }
    // Shows the end card (once); `reason` goes to the trace.
    void ShowEndCard(const std::string& reason);
    void OpenStore();

    // Sets the game's remote-configurable values for the ad: the chosen levels as the level order, no
    // rewarded balloon, no interstitials, no rate-us prompt, no interrupt overlay.
    void OnCreate() override;
    void OnStart() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnGameStateChanged(GameState newState);
    void HideGameUI();
    pw::engine::core::Routine NextLevelAfter(float seconds);
    bool IsTutorialWanted() const;

    static inline PlayableController* _instance = nullptr;
    pw::engine::core::Ref<PlayableTutorial> _tutorial;
    pw::engine::core::Ref<PlayableEndCard> _endCard;
    bool _started = false;
    bool _viewable = true;
    float _timeScaleWhileViewable = 1;
    int _levelsFinished = 0;
    float _playedSeconds = 0;
};
