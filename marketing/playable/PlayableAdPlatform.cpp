/*
 * Reports itself initialised at once and answers each full-screen show request with a missed
 * opportunity, never with a show or finish notification as the dummy adapter does.
 */
#include "marketing/playable/PlayableAdPlatform.h"

#include "marketing/core/SDKLog.h"

namespace Tandrel::MarketingSDK::Playable::Ads {

void PlayableAdPlatform::Initialize(bool dataSharable) {
    (void)dataSharable;
    Core::SDKLog::Info("Playable, no ads inside a playable ad.", "Initialize");
    InitializeFinished();
}

void PlayableAdPlatform::ShowInterstitial() {
    InterstitialMissedOpportunity(InterstitialAdUnitID);
}

void PlayableAdPlatform::ShowRewarded() {
    RewardedMissedOpportunity(RewardedAdUnitID);
}

}  // namespace Tandrel::MarketingSDK::Playable::Ads
