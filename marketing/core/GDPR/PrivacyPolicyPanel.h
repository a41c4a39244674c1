// The consent panel: a title ("Thanks for Playing" and the application's product name), the request to share
// data, terms-of-use and privacy-policy links, and reject and accept buttons. Rejecting or accepting raises
// OnPanelClosed once, drops its listeners and destroys the panel. The second-chance panel exists but
// is never shown. Without template fields the panel builds its own look with the UI toolkit; its
// buttons are "AcceptButton", "RejectButton", "TermsOfUseButton" and "PrivacyPolicyButton". Shown and
// closed are traced as kind "panel" {"name": "PrivacyPolicyPanel", "event": "shown"|"hidden"}.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Tandrel::MarketingSDK::Core::GDPR {

class PrivacyPolicyPanel : public pw::engine::core::Component {
public:
    template <class T>
    using Ref = pw::engine::core::Ref<T>;
    static constexpr const char* PanelName = "PrivacyPolicyPanel";

    Ref<pw::engine::ui::RectTransform> mainPanel;
    Ref<pw::engine::ui::Text> titleText;
    Ref<pw::engine::ui::Button> mainPanelRejectButton;
    Ref<pw::engine::ui::Button> mainPanelAcceptButton;
    std::vector<Ref<pw::engine::ui::Toggle>> consentToggles;
    Ref<pw::engine::ui::Button> mainPanelTermsOfUseButton;
    Ref<pw::engine::ui::Button> mainPanelPrivacyPolicyButton;
    Ref<pw::engine::ui::RectTransform> secondChancePanel;
    Ref<pw::engine::ui::Button> secondChancePanelRejectButton;
    Ref<pw::engine::ui::Button> secondChancePanelAcceptButton;
    Ref<pw::engine::ui::Button> secondChancePanelTermsOfUseButton;
    Ref<pw::engine::ui::Button> secondChancePanelPrivacyPolicyButton;

    pw::engine::core::Event<bool> OnPanelClosed;
    pw::engine::core::Event<> OnTermsOfUseRequested;
    pw::engine::core::Event<> OnPrivacyPolicyRequested;

    static void Reflect(pw::engine::core::Fields<PrivacyPolicyPanel>& f);
    void OnCreate() override;

    void Accept() { Close(true); }
    void Reject() { Close(false); }
    bool IsOpen() const { return open_; }

private:
    void BuildLook();
    void Close(bool accepted);
    bool open_ = false;
};

}  // namespace Tandrel::MarketingSDK::Core::GDPR
