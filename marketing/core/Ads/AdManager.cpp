/*
 * Sits between callers that want ads and one ad adapter: requests go down as direct calls, and
 * results come back as adapter events that the handlers turn into callbacks, reloads, retries and
 * re-raised events. The constructor subscribes, Initialize starts the adapter, and the adapter's
 * finished event starts the first load of each format. Interstitial and rewarded shows each keep a
 * pending callback and an in-flight flag, set before the adapter is asked to show and cleared by
 * the matching closed or missed handler. Interstitials must also pass a cooldown.
 */
#include "marketing/core/Ads/AdManager.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace Tandrel::MarketingSDK::Core::Ads {

namespace core = pw::engine::core;

namespace {
// Stream formatting drops trailing zeros, so 30 is logged as "30" where std::to_string would give
// "30.000000".
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

AdManager::AdManager(core::Component& host, const Core::Settings& settings)
    : ManagerBase(host, settings, ManagerInitializeTime::ConsentResult, -1) {
    adPlatform_ = Utilities::GenericUtilities::CreateInstanceFromTypeName<AdPlatformBase>(
        settings.AdPlatformTypeName, DummyPlatformTypeName, host, settings);
    // The type actually created is compared, not the name in the settings, so a fallback to the
    // dummy is noticed as well.
    isDummy_ = adPlatform_ && adPlatform_->FullTypeName() == DummyPlatformTypeName;
    // Subscribing here, before Initialize can run, means that an adapter which finishes
    // initializing at once is still heard.
    if (adPlatform_) Subscribe();
    SDKLog::Info("Ad Manager created.", "AdManager");
}

// Retries already scheduled on the host may come due after this object is gone; they test this
// flag before they touch the manager.
AdManager::~AdManager() { *alive_ = false; }

const std::string& AdManager::P() const {
    // The result is returned by reference, so the empty fallback has to be static to outlive the
    // call.
    static const std::string none;
    return adPlatform_ ? adPlatform_->PlatformID() : none;
}

void AdManager::TraceAd(const char* format, const char* event, const std::string& origin) {
    core::Trace::Record("ad", core::TraceFields{{"format", format}, {"event", event}, {"origin", origin}});
}

// The cap of 6 stops the growth: attempt 1 waits 2 s, attempt 3 waits 8 s, and attempt 6 and later
// ones wait 64 s.
float AdManager::RetryDelay(int attempt) { return std::pow(2.0f, static_cast<float>(std::min(6, attempt))); }

void AdManager::Subscribe() {
    AdPlatformBase& a = *adPlatform_;
    a.OnInitializeFinished.Subscribe([this] {
        LoadBanner();
        LoadInterstitial();
        LoadRewarded();
    });
    a.OnBannerLoadRequest.Subscribe([this](const std::string& id) { OnBannerLoadRequested.Raise(P(), id); });
    a.OnBannerLoaded.Subscribe([this](const std::string& id, bool success) {
        TraceAd("banner", success ? "loaded" : "load_failed");
        // A failed banner load ends here: unlike the other two formats, it schedules no retry.
        if (!success) return;
        OnBannerLoaded.Raise(P(), id);
        // A loaded banner is shown without a further request from the caller, after listeners have
        // heard that it loaded.
        ShowBanner();
    });
    a.OnBannerShowed.Subscribe([this](const std::string& id) {
        TraceAd("banner", "shown");
        OnBannerShowed.Raise(P(), id);
    });
    a.OnBannerClicked.Subscribe([this](const std::string& id) { OnBannerClicked.Raise(P(), id); });
    a.OnBannerImpression.Subscribe(
        [this](const std::string& id, const AdInfo& info) { OnBannerImpression.Raise(P(), id, info); });

    a.OnInterstitialLoadRequest.Subscribe(
        [this](const std::string& id) { OnInterstitialLoadRequested.Raise(P(), id); });
    a.OnInterstitialLoaded.Subscribe(
        [this](const std::string& id, bool success) { HandleInterstitialLoaded(id, success); });
    a.OnInterstitialMissedOpportunity.Subscribe([this](const std::string& id) { HandleInterstitialMissed(id); });
    a.OnInterstitialShowed.Subscribe([this](const std::string& id) {
        TraceAd("interstitial", "shown");
        OnInterstitialShowed.Raise(P(), id);
    });
    a.OnInterstitialClicked.Subscribe([this](const std::string& id) { OnInterstitialClicked.Raise(P(), id); });
    a.OnInterstitialClosed.Subscribe(
        [this](const std::string& id, bool success) { HandleInterstitialClosed(id, success); });
    a.OnInterstitialImpression.Subscribe(
        [this](const std::string& id, const AdInfo& info) { OnInterstitialImpression.Raise(P(), id, info); });

    a.OnRewardedLoadRequest.Subscribe([this](const std::string& id) { OnRewardedLoadRequested.Raise(P(), id); });
    a.OnRewardedLoaded.Subscribe([this](const std::string& id, bool success) { HandleRewardedLoaded(id, success); });
    a.OnRewardedMissedOpportunity.Subscribe([this](const std::string& id) { HandleRewardedMissed(id); });
    a.OnRewardedShowed.Subscribe([this](const std::string& id) {
        // The adapter knows nothing of the origin, so the one stored by ShowRewarded is added to
        // the rewarded events here.
        TraceAd("rewarded", "shown", rewardedOrigin_);
        OnRewardedShowed.Raise(P(), id, rewardedOrigin_);
    });
    a.OnRewardedClicked.Subscribe(
        [this](const std::string& id) { OnRewardedClicked.Raise(P(), id, rewardedOrigin_); });
    a.OnRewardedClosed.Subscribe(
        [this](const std::string& id, bool success, bool earned) { HandleRewardedClosed(id, success, earned); });
    a.OnRewardedImpression.Subscribe([this](const std::string& id, const AdInfo& info) {
        OnRewardedImpression.Raise(P(), id, rewardedOrigin_, info);
    });
}

void AdManager::Initialize(bool dataSharable, bool isFirstSession, Utilities::UtcTime firstSessionTime) {
    (void)isFirstSession;
    (void)firstSessionTime;
    SDKLog::Info("Initializing Ad Manager.", "Initialize");
    if (!adPlatform_) return;
    adPlatform_->Initialize(dataSharable);
    // Puts the last show one second further back than the cooldown, so the first interstitial need
    // not wait. With a cooldown of 30 this is -31, and at time 0 the time left is 30 - 31 = -1. A
    // cooldown set before this call is taken into account.
    interstitialLastShowTime_ = -(interstitialCooldown_ + 1);
}

void AdManager::OnDataSharableChanged(bool dataSharable) {
    // Passed on only once the adapter reports that it is initialized; the starting value reaches
    // it through Initialize.
    if (adPlatform_ && adPlatform_->IsInitialized()) adPlatform_->DataSharableChanged(dataSharable);
}

void AdManager::ApplicationPauseChanged(bool pause) {
    if (adPlatform_) adPlatform_->ApplicationPauseChanged(pause);
}

void AdManager::DrawImmediateGui() {
    if (adPlatform_) adPlatform_->DrawImmediateGui();
}

void AdManager::ShowDebugger() {
    if (adPlatform_) adPlatform_->ShowDebugger();
}

void AdManager::ShowBanner() {
    SDKLog::Info("Showing banner ad.", "ShowBanner");
    if (adPlatform_) adPlatform_->ShowBanner();
}

void AdManager::HideBanner() {
    SDKLog::Info("Hiding banner ad.", "HideBanner");
    TraceAd("banner", "hidden");
    if (adPlatform_) adPlatform_->HideBanner();
}

float AdManager::GetBannerHeight() { return adPlatform_ ? adPlatform_->GetBannerHeight() : 0; }

void AdManager::LoadBanner() {
    SDKLog::Info("Loading banner ad.", "LoadBanner");
    TraceAd("banner", "load_requested");
    if (adPlatform_) adPlatform_->LoadBanner();
}

void AdManager::LoadInterstitial() {
    SDKLog::Info("Loading interstitial ad.", "LoadInterstitial");
    TraceAd("interstitial", "load_requested");
    if (adPlatform_) adPlatform_->LoadInterstitial();
}

void AdManager::LoadRewarded() {
    SDKLog::Info("Loading rewarded ad.", "LoadRewarded");
    TraceAd("rewarded", "load_requested");
    if (adPlatform_) adPlatform_->LoadRewarded();
}

float AdManager::InterstitialCooldownLeft() const {
    // With a cooldown of 30 and a last show at 100 s, 18 s are left at 112 s and 0 at 130 s.
    // Subtracting in double keeps the clock precise in long sessions; only the small result is
    // narrowed to float.
    return static_cast<float>(interstitialCooldown_ - (core::Time::unscaledTimeAsDouble() - interstitialLastShowTime_));
}

bool AdManager::IsInterstitialCooldownFinished() const {
    // Exactly 0 counts as finished, and the settings switch lifts the cooldown without changing
    // the time that is reported as left.
    return InterstitialCooldownLeft() <= 0 || Settings().DiscardInterstitialCooldown;
}

void AdManager::SetInterstitialCooldown(float seconds) {
    // A negative value is refused and the earlier cooldown stays in force; 0 is allowed and means
    // no waiting.
    if (seconds < 0) {
        SDKLog::Error("Interstitial cooldown tried to be set as " + Num(seconds) + " but must be >= 0.",
                      "SetInterstitialCooldown");
        return;
    }
    // This also affects a cooldown that is already running, because the time left is worked out
    // afresh on each query: lowering 30 to 10 when 12 s have passed leaves -2, so it is over.
    interstitialCooldown_ = seconds;
    SDKLog::Info("Interstitial cooldown set to " + Num(seconds), "SetInterstitialCooldown");
}

// Starts a full cooldown from now, as if an interstitial had just closed.
void AdManager::ResetInterstitialCooldown() { interstitialLastShowTime_ = core::Time::unscaledTimeAsDouble(); }

bool AdManager::IsInterstitialAvailable() {
    // The cooldown is part of the answer, so false does not have to mean that no ad is loaded.
    return IsInterstitialCooldownFinished() && adPlatform_ && adPlatform_->IsInterstitialAvailable();
}

bool AdManager::IsRewardedAvailable() { return adPlatform_ && adPlatform_->IsRewardedAvailable(); }

void AdManager::ShowInterstitial(std::function<void()> callback) {
    TraceAd("interstitial", "show_requested");
    if (!IsInterstitialCooldownFinished()) {
        SDKLog::Info("Interstitial cooldown not finished. " + Num(InterstitialCooldownLeft()) + " seconds remaining.",
                     "ShowInterstitial");
        TraceAd("interstitial", "cooldown");
        // The caller still gets its callback, so a flow that waits for the ad goes on. No
        // in-flight flag is set and no show-failed event is raised on this path.
        if (callback) callback();
        return;
    }
    SDKLog::Info("Showing interstitial ad.", "ShowInterstitial");
    // The callback and the flag must be in place before the adapter is called: it may report a
    // miss from inside ShowInterstitial, and the handler drops events that arrive while the flag
    // is false.
    interstitialCompleteCallback_ = std::move(callback);
    interstitialInFlight_ = true;
    if (adPlatform_) {
        adPlatform_->ShowInterstitial();
    } else {
        // Without an adapter no event would ever come, so the miss is handled directly, with an
        // empty ad unit id, and the callback still runs.
        HandleInterstitialMissed("");
    }
}

void AdManager::ShowRewarded(std::function<void(bool)> callback, const std::string& origin) {
    SDKLog::Info("Showing rewarded ad.", "ShowRewarded");
    TraceAd("rewarded", "show_requested", origin);
    rewardedCompleteCallback_ = std::move(callback);
    // Stored before the adapter is called, because the events raised during the show read it.
    rewardedOrigin_ = origin;
    rewardedInFlight_ = true;
    if (adPlatform_) {
        adPlatform_->ShowRewarded();
    } else {
        HandleRewardedMissed("");
    }
}

void AdManager::HandleInterstitialLoaded(const std::string& id, bool success) {
    if (success) {
        // After a success the next failure starts again at a 2 s delay.
        interstitialRetryAttempt_ = 0;
        TraceAd("interstitial", "loaded");
        OnInterstitialLoaded.Raise(P(), id);
        return;
    }
    TraceAd("interstitial", "load_failed");
    // Counted up before the delay is worked out, so the first failure uses attempt 1 and not 0.
    ++interstitialRetryAttempt_;
    float delay = RetryDelay(interstitialRetryAttempt_);
    SDKLog::Warning("Retrying interstitial load in " + Num(delay) + " seconds. Retry attempt no " +
                        std::to_string(interstitialRetryAttempt_) + ".",
                    "AdPlatform_OnInterstitialLoaded");
    // The lambda holds only a weak reference, so a waiting retry does not keep the flag alive; a
    // failed lock or a false flag makes it do nothing.
    std::weak_ptr<bool> alive = alive_;
    HostComponent().gameObject().scene().delayedCalls().Schedule(
        delay, [this, alive] { if (auto a = alive.lock(); a && *a) LoadInterstitial(); }, &HostComponent());
}

void AdManager::HandleRewardedLoaded(const std::string& id, bool success) {
    if (success) {
        rewardedRetryAttempt_ = 0;
        TraceAd("rewarded", "loaded");
        OnRewardedLoaded.Raise(P(), id);
        return;
    }
    TraceAd("rewarded", "load_failed");
    ++rewardedRetryAttempt_;
    float delay = RetryDelay(rewardedRetryAttempt_);
    std::weak_ptr<bool> alive = alive_;
    HostComponent().gameObject().scene().delayedCalls().Schedule(
        delay, [this, alive] { if (auto a = alive.lock(); a && *a) LoadRewarded(); }, &HostComponent());
}

void AdManager::HandleInterstitialMissed(const std::string& id) {
    if (!interstitialInFlight_) return;
    interstitialInFlight_ = false;
    TraceAd("interstitial", "missed_opportunity");
    // The flag is already down and the member is emptied before the call, so a callback that
    // requests another show stores its new callback without having it wiped afterwards.
    auto callback = std::exchange(interstitialCompleteCallback_, nullptr);
    if (callback) callback();
    OnInterstitialShowFailed.Raise(P(), id, AdFailReason::NotReady);
}

void AdManager::HandleInterstitialClosed(const std::string& id, bool success) {
    if (!interstitialInFlight_) return;
    interstitialInFlight_ = false;
    // The cooldown runs from the close, not from the opening, so time spent watching does not
    // count towards it. A failed display restarts it too.
    interstitialLastShowTime_ = core::Time::unscaledTimeAsDouble();
    TraceAd("interstitial", success ? "closed" : "show_failed");
    auto callback = std::exchange(interstitialCompleteCallback_, nullptr);
    if (callback) callback();
    if (!success) OnInterstitialShowFailed.Raise(P(), id, AdFailReason::DisplayFailed);
    // Requested after a failed display as well, and after the callback, so the next ad is fetched
    // once the caller has moved on.
    LoadInterstitial();
}

void AdManager::HandleRewardedMissed(const std::string& id) {
    if (!rewardedInFlight_) return;
    rewardedInFlight_ = false;
    TraceAd("rewarded", "missed_opportunity", rewardedOrigin_);
    // The message is a setting and comes before the callback; the caller is told false in either
    // case.
    if (Settings().ShowInfoForUnavailableRewarded) ShowUserMessage("No ads available yet");
    auto callback = std::exchange(rewardedCompleteCallback_, nullptr);
    if (callback) callback(false);
    OnRewardedShowFailed.Raise(P(), id, rewardedOrigin_, AdFailReason::NotReady);
}

void AdManager::HandleRewardedClosed(const std::string& id, bool success, bool earned) {
    if (!rewardedInFlight_) return;
    rewardedInFlight_ = false;
    TraceAd("rewarded", success ? "closed" : "show_failed", rewardedOrigin_);
    if (success && earned) TraceAd("rewarded", "reward_earned", rewardedOrigin_);
    auto callback = std::exchange(rewardedCompleteCallback_, nullptr);
    // The caller gets the earned flag as the adapter reported it, while the reward event below
    // also asks for a successful show.
    if (callback) callback(earned);
    if (success && earned) OnRewardedRewardEarned.Raise(P(), id, rewardedOrigin_);
    if (!success) OnRewardedShowFailed.Raise(P(), id, rewardedOrigin_, AdFailReason::DisplayFailed);
    LoadRewarded();
}

}  // namespace Tandrel::MarketingSDK::Core::Ads
