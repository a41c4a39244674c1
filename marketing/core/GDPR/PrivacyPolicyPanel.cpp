/*
 * Builds or adopts the widgets of the consent dialog and turns a button press into a single
 * yes-or-no answer. OnCreate prepares the widgets, attaches the handlers and marks the panel open;
 * after that Accept and Reject meet in Close, which reports the answer and removes the dialog. The
 * open_ flag joins the two ends: no answer is reported before OnCreate has set it or after the
 * first answer. The page links are passed on as events and leave the panel open.
 */
#include "marketing/core/GDPR/PrivacyPolicyPanel.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "sdk/SheetUi.h"

namespace Tandrel::MarketingSDK::Core::GDPR {

namespace core = pw::engine::core;
namespace ui = pw::engine::ui;
using namespace pw::sdk::SheetUi;

void PrivacyPolicyPanel::Reflect(core::Fields<PrivacyPolicyPanel>& f) {
    using P = PrivacyPolicyPanel;
    // The strings are separate from the members, so renaming a member in C++ leaves its reflected
    // name as it was.
    f.Field("mainPanel", &P::mainPanel)
        .Field("titleText", &P::titleText)
        .Field("mainPanelRejectButton", &P::mainPanelRejectButton)
        .Field("mainPanelAcceptButton", &P::mainPanelAcceptButton)
        .Field("consentToggles", &P::consentToggles)
        .Field("mainPanelTermsOfUseButton", &P::mainPanelTermsOfUseButton)
        .Field("mainPanelPrivacyPolicyButton", &P::mainPanelPrivacyPolicyButton)
        .Field("secondChancePanel", &P::secondChancePanel)
        .Field("secondChancePanelRejectButton", &P::secondChancePanelRejectButton)
        .Field("secondChancePanelAcceptButton", &P::secondChancePanelAcceptButton)
        .Field("secondChancePanelTermsOfUseButton", &P::secondChancePanelTermsOfUseButton)
        .Field("secondChancePanelPrivacyPolicyButton", &P::secondChancePanelPrivacyPolicyButton);
}

// Fills the same fields a template would, so the rest of OnCreate treats both kinds of panel
// alike.
void PrivacyPolicyPanel::BuildLook() {
    auto* canvas = MakeCanvas(&transform(), "PrivacyPolicyCanvas");
    MakeBackdrop(canvas, Color{0.05f, 0.07f, 0.12f, 0.85f});
    auto* card = MakeCard(canvas, "MainPanel", {0, 0}, {960, 1240});
    // The cast is unchecked and relies on MakeCard giving its object a RectTransform.
    mainPanel = &static_cast<ui::RectTransform&>(card->transform());
    // The text stays empty here because OnCreate writes the title, for a template's label as well.
    titleText = MakeLabel(&card->transform(), "TitleText", "", {0, 470}, {880, 200}, 64,
                          Color{0.1f, 0.1f, 0.1f, 1}, true);
    MakeLabel(&card->transform(), "BodyText",
              "We use your data to show you relevant ads, measure how the game is played and improve it. "
              "Please read our Terms of Use and Privacy Policy, and tell us whether you agree.",
              {0, 190}, {860, 340}, 38);
    // Buttons in a row are 400 wide and sit at -215 and 215, so 430 - 400 leaves a gap of 30
    // between them.
    mainPanelTermsOfUseButton = MakeButton(&card->transform(), "TermsOfUseButton", "Terms of Use",
                                           {-215, -90}, {400, 110}, Color{0.2f, 0.45f, 0.85f, 1}, 40);
    mainPanelPrivacyPolicyButton = MakeButton(&card->transform(), "PrivacyPolicyButton", "Privacy Policy",
                                              {215, -90}, {400, 110}, Color{0.2f, 0.45f, 0.85f, 1}, 40);
    mainPanelRejectButton = MakeButton(&card->transform(), "RejectButton", "Reject", {-215, -420}, {400, 150},
                                       Color{0.55f, 0.55f, 0.6f, 1});
    mainPanelAcceptButton = MakeButton(&card->transform(), "AcceptButton", "Accept", {215, -420}, {400, 150},
                                       Color{0.13f, 0.7f, 0.3f, 1});

    // Built in the same place as the main card; OnCreate deactivates it, so the two do not overlap
    // on screen.
    auto* second = MakeCard(canvas, "SecondChancePanel", {0, 0}, {960, 900});
    secondChancePanel = &static_cast<ui::RectTransform&>(second->transform());
    MakeLabel(&second->transform(), "SecondChanceText", "Are you sure? Sharing keeps the game free.",
              {0, 250}, {860, 200}, 44);
    secondChancePanelTermsOfUseButton =
        MakeButton(&second->transform(), "SecondChanceTermsOfUseButton", "Terms of Use", {-215, 0},
                   {400, 110}, Color{0.2f, 0.45f, 0.85f, 1}, 40);
    secondChancePanelPrivacyPolicyButton =
        MakeButton(&second->transform(), "SecondChancePrivacyPolicyButton", "Privacy Policy", {215, 0},
                   {400, 110}, Color{0.2f, 0.45f, 0.85f, 1}, 40);
    secondChancePanelRejectButton = MakeButton(&second->transform(), "SecondChanceRejectButton", "Reject",
                                               {-215, -280}, {400, 150}, Color{0.55f, 0.55f, 0.6f, 1});
    secondChancePanelAcceptButton = MakeButton(&second->transform(), "SecondChanceAcceptButton", "Accept",
                                               {215, -280}, {400, 150}, Color{0.13f, 0.7f, 0.3f, 1});
}

void PrivacyPolicyPanel::OnCreate() {
    // One of the two main buttons is enough to count as a template. Its other fields may then be
    // empty, which is why each use below checks for null.
    if (!mainPanelAcceptButton && !mainPanelRejectButton) BuildLook();
    if (titleText) titleText->SetText("Thanks for Playing\n" + core::Application::productName());
    for (auto* b : {mainPanelRejectButton.get(), secondChancePanelRejectButton.get()})
        if (b) b->onClick.Subscribe(*this, [this] { Reject(); });
    for (auto* b : {mainPanelAcceptButton.get(), secondChancePanelAcceptButton.get()})
        if (b) b->onClick.Subscribe(*this, [this] { Accept(); });
    for (auto* b : {mainPanelTermsOfUseButton.get(), secondChancePanelTermsOfUseButton.get()})
        if (b) b->onClick.Subscribe(*this, [this] { OnTermsOfUseRequested.Raise(); });
    for (auto* b : {mainPanelPrivacyPolicyButton.get(), secondChancePanelPrivacyPolicyButton.get()})
        if (b) b->onClick.Subscribe(*this, [this] { OnPrivacyPolicyRequested.Raise(); });
    // Sets both cards explicitly, so the active states saved in a template do not matter.
    if (mainPanel) mainPanel->gameObject().SetActive(true);
    if (secondChancePanel) secondChancePanel->gameObject().SetActive(false);
    open_ = true;
    core::Trace::Record("panel", core::TraceFields{{"name", PanelName}, {"event", "shown"}});
}

// Clearing open_ before raising the event means a second press, or a listener that calls Accept or
// Reject again, returns at the first line.
void PrivacyPolicyPanel::Close(bool accepted) {
    if (!open_) return;
    open_ = false;
    core::Trace::Record("panel", core::TraceFields{{"name", PanelName}, {"event", "hidden"}});
    // Listeners must hear the answer before Clear drops them, and the object is destroyed last
    // because the steps above still use its members.
    OnPanelClosed.Raise(accepted);
    OnPanelClosed.Clear();
    OnTermsOfUseRequested.Clear();
    OnPrivacyPolicyRequested.Clear();
    // Removes the whole game object with its widgets, not just this component.
    gameObject().scene().Destroy(&gameObject());
}

}  // namespace Tandrel::MarketingSDK::Core::GDPR
