/*
 * Connects the game manager's events to the panels and the currency HUD. Until _loadingFinished is
 * set, Update and OnLoadingFinished decide when loading ends; FinishLoading then initialises the
 * panels and starts the game manager, whose state changes arrive in OnGameStateChanged. ShowPanel
 * hides whatever is shown before it shows the next panel.
 */
#include "ui/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/RectTransform.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/GameSounds.h"
#include "ui/UIMarketing.h"

using namespace pw::engine;
using platform::Haptics;
using platform::HapticType;

// skipLoadingWait and startOnGameplay are not listed here, so they are set from code.
void UIManager::Reflect(core::Fields<UIManager>& f) {
    f.Field("gameManager", &UIManager::gameManager)
        .Field("uiCamera", &UIManager::uiCamera)
        .Field("currencyHudWidget", &UIManager::currencyHudWidget)
        .Field("loadingPanel", &UIManager::loadingPanel)
        .Field("menuPanel", &UIManager::menuPanel)
        .Field("gameplayPanel", &UIManager::gameplayPanel)
        .Field("finishSuccessPanel", &UIManager::finishSuccessPanel)
        .Field("finishFailPanel", &UIManager::finishFailPanel)
        .Field("specialLevelPanel", &UIManager::specialLevelPanel)
        .Field("transitionPanel", &UIManager::transitionPanel)
        .Field("generalPanel", &UIManager::generalPanel);
}

// Reads the manager's current data on each call; null when there is no manager or it holds no
// data.
GameData* UIManager::data() const {
    GameManager* gm = gameManager.get();
    return gm ? gm->gameData.get() : nullptr;
}

void UIManager::OnCreate() {
    allPanels = {core::Ref<UIPanel>(loadingPanel),    core::Ref<UIPanel>(menuPanel),
                 core::Ref<UIPanel>(gameplayPanel),   core::Ref<UIPanel>(finishSuccessPanel),
                 core::Ref<UIPanel>(finishFailPanel), core::Ref<UIPanel>(specialLevelPanel)};
    // Forced, so that every panel goes through its hide steps even if its IsShown is false.
    HideAllPanels(true);
    // The HUD and the general panel stay inactive until FinishLoading.
    if (auto* hud = currencyHudWidget.get()) hud->gameObject().SetActive(false);
    if (auto* general = generalPanel.get()) general->gameObject().SetActive(false);

    GameManager* gm = gameManager.get();
    if (!gm) {
        core::Log::Error("UI manager: no game manager; the panels will not follow the game.");
        return;
    }
    auto s =
        gm->OnGameStateChanged.Subscribe(*this, [this](GameState o, GameState n, std::function<void()> fa) {
            OnGameStateChanged(o, n, std::move(fa));
        });
    // Held as a Ref, since the game manager may be destroyed before this object; the unsubscribe
    // is then skipped.
    core::Ref<GameManager> gmRef(gm);
    _unsubscribe.push_back([gmRef, s] {
        if (GameManager* g = gmRef.get()) g->OnGameStateChanged.Unsubscribe(s);
    });
    if (LoadingPanel* lp = loadingPanel.get())
        lp->OnLoadingFinished.Subscribe(*this, [this](bool extended) { OnLoadingFinished(extended); });

    _subscribedData = gm->gameData;
    if (GameData* d = _subscribedData.get()) {
        d->OnCurrencyAddedWithWorldPos.Subscribe(*this, [this](int amount, math::Vector3 world) {
            // The HUD animation starts from a screen point, so the world position is converted
            // first. The 1 and 0 fill the scale and count that the screen event below brings
            // itself.
            math::Vector2 screen = ui::RectTransform::WorldToScreenPoint(uiCamera.get(), world);
            if (auto* hud = currencyHudWidget.get()) hud->AddCurrencyWithAnimation(amount, screen, 1, 0);
            Haptics::Play(HapticType::Success);
        });
        d->OnCurrencyAddedWithScreenPos.Subscribe(
            *this, [this](int amount, math::Vector2 screen, float scale, int count) {
                if (auto* hud = currencyHudWidget.get())
                    hud->AddCurrencyWithAnimation(amount, screen, scale, count);
                Haptics::Play(HapticType::Success);
            });
        // The HUD is set straight to the current balance; the removed amount is not used.
        d->OnCurrencyRemoved.Subscribe(*this, [this](int) {
            GameData* gd = data();
            if (auto* hud = currencyHudWidget.get(); hud && gd) hud->SetCurrencyAmount(gd->Currency);
        });
    }
    if (auto* hud = currencyHudWidget.get())
        hud->OnCurrencyParticleMovementFinished.Subscribe(*this, [] {
            GameSounds::Play(GameSound::CoinArrive);
            Haptics::Play(HapticType::LightImpact);
        });
}

void UIManager::OnDestroy() {
    for (auto& fn : _unsubscribe) fn();
    _unsubscribe.clear();
}

void UIManager::Update() {
    if (_loadingFinished) return;
    // Tested first, so that loading ends here without a look at the remote values.
    if (startOnGameplay) {
        if (LoadingPanel* lp = loadingPanel.get()) lp->EndNow();
        return;
    }
    if (!skipLoadingWait || !UIMarketing::IsRemoteFetched()) return;
    if (LoadingPanel* lp = loadingPanel.get()) lp->EndNow();  // raises OnLoadingFinished(true)
}

void UIManager::HideAllPanels(bool forceHide) {
    for (auto& p : allPanels)
        if (UIPanel* panel = p.get(); panel && (panel->IsShown || forceHide)) panel->HidePanel();
}

// A null panel just hides the others. A panel that is already up is hidden first, so its show
// steps run again.
void UIManager::ShowPanel(UIPanel* panel) {
    HideAllPanels(false);
    if (panel) panel->ShowPanel();
}

// Only the Gameplay case uses fadeAction; the other states drop it.
void UIManager::OnGameStateChanged(GameState oldState, GameState newState, std::function<void()> fadeAction) {
    switch (newState) {
        case GameState::Loading:
            ShowPanel(loadingPanel.get());
            break;
        case GameState::Menu:
            ShowPanel(menuPanel.get());
            break;
        case GameState::Gameplay: {
            // The covered step may run later, so this object is held as a Ref: if it is gone,
            // fadeAction still runs and only the panel step is skipped. fadeAction goes first, so
            // that the level change is made before the gameplay panel appears. Until then the
            // previous panel stays shown.
            core::Ref<UIManager> self(this);
            auto covered = [self, fadeAction = std::move(fadeAction)] {
                if (fadeAction) fadeAction();
                if (UIManager* m = self.get()) m->ShowPanel(m->gameplayPanel.get());
            };
            TransitionPanel* t = transitionPanel.get();
            // Loading to Gameplay fades and Menu to Gameplay slides the bars. With no transition
            // panel, or with startOnGameplay straight after loading, the change is made at once.
            if (!t || (oldState == GameState::Loading && startOnGameplay)) {
                covered();
            } else if (oldState == GameState::Loading) {
                t->ShowPanel(covered);
            } else {
                t->ShowPanelBarSlide(covered);
            }
            break;
        }
        case GameState::FinishSuccess:
            ShowPanel(finishSuccessPanel.get());
            break;
        case GameState::FinishFail:
            ShowPanel(finishFailPanel.get());
            break;
        case GameState::SpecialLevel:
            ShowPanel(specialLevelPanel.get());
            break;
        default:
            HideAllPanels(false);
            break;
    }
}

void UIManager::OnLoadingFinished(bool extended) {
    if (_loadingFinished) return;
    // An end reported with extended false and no remote values asks for more time; one with
    // extended true finishes loading whether they came or not.
    if (!extended && !UIMarketing::IsRemoteFetched()) {
        if (LoadingPanel* lp = loadingPanel.get()) lp->ExtendLoading();
        return;
    }
    FinishLoading();
}

void UIManager::FinishLoading() {
    // Set first, so that an end reported again during the steps below cannot initialise everything
    // twice.
    _loadingFinished = true;
    GameManager* gm = gameManager.get();
    // The panels get their manager before InitializeAfterLoading, in case that call changes the
    // state and shows one of them.
    for (auto& p : allPanels)
        if (UIPanel* panel = p.get()) panel->Initialize(gm, uiCamera.get());
    if (gm) gm->InitializeAfterLoading();
    if (auto* hud = currencyHudWidget.get()) hud->gameObject().SetActive(true);
    if (auto* general = generalPanel.get()) general->gameObject().SetActive(true);
    // Read after InitializeAfterLoading, so that a balance set there is the one shown.
    GameData* d = data();
    if (auto* hud = currencyHudWidget.get()) hud->SetCurrencyAmount(d ? d->Currency : 0);
}
