/*
 * Acts out the ad flow locally, reporting each show through the base class's notifications.
 * Initialize decides the path: with ShowDummyAds set it creates the three screens, otherwise their
 * references stay null. The show methods test those references, and either wait for the screen's
 * callback or finish at once.
 */
#include "marketing/dummy/DummyAdPlatform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/ImmediateGui.h"
#include "marketing/core/UI/TemplateOrBuiltIn.h"

namespace Tandrel::MarketingSDK::Dummy::Ads {

namespace core = pw::engine::core;
using namespace Core::UI;

void DummyAdPlatform::Initialize(bool dataSharable) {
    (void)dataSharable;
    if (Settings().ShowDummyAds) {
        core::Scene& scene = HostComponent().gameObject().scene();
        banner_ = TemplateOrBuiltIn<DummyBannerAd>(scene, Settings().DummyBannerAdTemplate, "DummyBannerAd");
        interstitial_ = TemplateOrBuiltIn<DummyInterstitialAd>(scene, Settings().DummyInterstitialAdTemplate,
                                                               "DummyInterstitialAd");
        rewarded_ = TemplateOrBuiltIn<DummyRewardedAd>(scene, Settings().DummyRewardedAdTemplate, "DummyRewardedAd");
    }
    // Comes last so that the screens already exist if anything it triggers asks for an ad.
    InitializeFinished();
}

void DummyAdPlatform::DrawImmediateGui() {
    pw::engine::ui::ImmediateGui::Label(
        "Dummy ads: banner " + std::string(bannerShown_ ? "shown" : "hidden") + ", interstitials " +
        std::to_string(interstitialsShown_) + ", rewarded " + std::to_string(rewardedShown_));
}

void DummyAdPlatform::ShowBanner() {
    // Kept apart from the screen, so the status line is right even when no banner screen was made.
    bannerShown_ = true;
    BannerShowed(BannerAdUnitID);
    if (banner_) banner_->ShowAd(150);
}

void DummyAdPlatform::HideBanner() {
    bannerShown_ = false;
    if (banner_) banner_->HideAd();
}

float DummyAdPlatform::GetBannerHeight() {
    const auto& size = IsTablet() ? BannerTabletSize : BannerPhoneSize;
    float dpi = core::Screen::dpi() > 0 ? core::Screen::dpi() : 160.0f;  // unknown dpi: one point a pixel
    // Sizes are in points, one pixel each at 160 dpi: the phone banner's 50 becomes 100 pixels at
    // 320 dpi, to which the safe area's y offset is added.
    return size.y * (dpi / 160.0f) + core::Screen::safeArea().y;
}

void DummyAdPlatform::ShowInterstitial() {
    ++interstitialsShown_;
    InterstitialShowed(InterstitialAdUnitID);
    if (!interstitial_) {
        // With no screen to wait for, the finish is reported before ShowInterstitial returns, so
        // callers must be ready for it by then.
        InterstitialShowFinished(InterstitialAdUnitID, true);
        return;
    }
    // The callback holds a plain this pointer, so the adapter must still exist when the screen
    // calls back.
    interstitial_->ShowAd([this] { InterstitialShowFinished(InterstitialAdUnitID, true); });
}

void DummyAdPlatform::ShowRewarded() {
    ++rewardedShown_;
    RewardedShowed(RewardedAdUnitID);
    if (!rewarded_) {
        RewardedShowFinished(RewardedAdUnitID, true, true);
        return;
    }
    // Here the screen decides whether the reward was earned; the path without a screen passes a
    // fixed true.
    rewarded_->ShowAd([this](bool earned) { RewardedShowFinished(RewardedAdUnitID, true, earned); });
}

}  // namespace Tandrel::MarketingSDK::Dummy::Ads
