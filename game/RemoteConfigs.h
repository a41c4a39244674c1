// The game's remotely configurable values with their built-in defaults. The marketing layer's
// remote-config manager may replace them before loading ends; the game manager copies most of them
// into GameData after loading. Each field is one remote key named after the field.
#pragma once
#include <string>

#include "engine/core/Types.h"

class RemoteConfigs {
public:
    static inline int TargetFrameRate = 60;
    static inline int PerformanceMinFPS = 40;
    static inline std::string LevelOrder = "3,15,12,2,16,7,9,10,14,5,8:s,17,18,19,13:s,20,21,4,22,23,24,25,6,11,26,27,28,29,30,31";
    static inline int LevelOrderID = 1;
    static inline int RateUsAfterLevel = 3;
    static inline int CurrencyForLevel = 200;
    static inline int RewardedBalloonType = 0;
    static inline int RewardedBalloonFirstCooldown = 5;
    static inline int RewardedBalloonCooldown = 30;
    static inline int RewardedBalloonCurrency = 300;
    static inline std::string ChestRoomRewards = "50,50,50,100,100,100,250,250,500";
    static inline int CurrencyForSpecialLevel = 600;
    static inline bool IsShowAutomaticInterstitialAtSuccess = false;
    static inline bool IsShowInterstitialBeforeOffer = false;
    static inline bool IsShowInterstitialAfterRewardedBalloon = true;
    static inline bool IsGameplayInterruptPanelActive = false;

    static void Reflect(pw::engine::core::Fields<RemoteConfigs>& f);
    // Puts every value back to its built-in default (tests, tools).
    static void ResetToDefaults();
};
