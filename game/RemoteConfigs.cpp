/*
 * Lists the static configuration values by key name for the engine's reflection, and can write the
 * built-in defaults back over them. The values belong to the class, not to an object, so an
 * overwrite or a reset is seen by code that reads them directly, while a copy taken earlier keeps
 * its old value.
 */
#include "game/RemoteConfigs.h"

void RemoteConfigs::Reflect(pw::engine::core::Fields<RemoteConfigs>& f) {
    // A new value needs an entry here too: without one it still compiles and holds its default,
    // but cannot be reached by name through these fields.
    f.Static("TargetFrameRate", &TargetFrameRate)
        .Static("PerformanceMinFPS", &PerformanceMinFPS)
        .Static("LevelOrder", &LevelOrder)
        .Static("LevelOrderID", &LevelOrderID)
        .Static("RateUsAfterLevel", &RateUsAfterLevel)
        .Static("CurrencyForLevel", &CurrencyForLevel)
        .Static("RewardedBalloonType", &RewardedBalloonType)
        .Static("RewardedBalloonFirstCooldown", &RewardedBalloonFirstCooldown)
        .Static("RewardedBalloonCooldown", &RewardedBalloonCooldown)
        .Static("RewardedBalloonCurrency", &RewardedBalloonCurrency)
        .Static("ChestRoomRewards", &ChestRoomRewards)
        .Static("CurrencyForSpecialLevel", &CurrencyForSpecialLevel)
        .Static("IsShowAutomaticInterstitialAtSuccess", &IsShowAutomaticInterstitialAtSuccess)
        .Static("IsShowInterstitialBeforeOffer", &IsShowInterstitialBeforeOffer)
        .Static("IsShowInterstitialAfterRewardedBalloon", &IsShowInterstitialAfterRewardedBalloon)
        .Static("IsGameplayInterruptPanelActive", &IsGameplayInterruptPanelActive);
}

void RemoteConfigs::ResetToDefaults() {
    // These literals repeat the initializers in the header, so a default has to be changed in both
    // places or a reset gives a different value from a fresh start.
    TargetFrameRate = 60;
    PerformanceMinFPS = 40;
    LevelOrder = "3,15,12,2,16,7,9,10,14,5,8:s,17,18,19,13:s,20,21,4,22,23,24,25,6,11,26,27,28,29,30,31";
    LevelOrderID = 1;
    RateUsAfterLevel = 3;
    CurrencyForLevel = 200;
    RewardedBalloonType = 0;
    RewardedBalloonFirstCooldown = 5;
    RewardedBalloonCooldown = 30;
    RewardedBalloonCurrency = 300;
    ChestRoomRewards = "50,50,50,100,100,100,250,250,500";
    CurrencyForSpecialLevel = 600;
    IsShowAutomaticInterstitialAtSuccess = false;
    IsShowInterstitialBeforeOffer = false;
    IsShowInterstitialAfterRewardedBalloon = true;
    IsGameplayInterruptPanelActive = false;
}
