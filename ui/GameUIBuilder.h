// Builds the whole game UI in code: the UI input module, three screen-space canvases (panels; HUD
// with the currency counter and the settings button and popup; transitions) scaled from 1080x1920
// by width, every panel with its named controls, and the UI manager wired to the game flow.
//
// Call it while assembling the scene, after BuildGameFlow and before the first frame (the UI manager
// must hear the game manager's first state change):
//   GameFlow flow = BuildGameFlow(scene, refs);
//   UIManager* ui = BuildGameUI(scene, flow);
// It needs the flow's game manager (with its level controller and game data); the game types and
// RegisterGameUITypes() registered; Assets' root set (special offers are built from templates).
// Button names for scripts and autoplay: SettingsButton, CloseButton, VibrationToggle, TermsButton,
// PrivacyButton, DoneButton, RetryButton, TakeOnButton, NoThanksButton, TakeOnOfferButton,
// NoThanksOfferButton, RewardedBalloon, MenuStartButton, MenuSettingsButton.
#pragma once
#include "engine/core/Scene.h"
#include "game/GameScene.h"

class UIManager;

namespace GameUIBuilder {
constexpr int UILayer = 5;
constexpr int PanelsSortingOrder = 10;
constexpr int HudSortingOrder = 20;
constexpr int TransitionSortingOrder = 30;
}  // namespace GameUIBuilder

// Null (with an error line) when the flow has no game manager.
UIManager* BuildGameUI(pw::engine::core::Scene& scene, const GameFlow& flow);
