// The shared game data asset ("GameData"): tuning values that remote configuration overrides after
// loading, the run-time currency balance with its events, and the per-level balloon flag.
// The balance is kept across runs: it starts from the stored GeneralSaveData::Currency
// (RestoreCurrency) and every change is written back to it, so the next save stores it.
#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/MiniGameType.h"

class GameData {
public:
    std::string levelOrder = "2,3,4,5";
    int currencyForLevel = 200;
    RewardedBalloonType rewardedBalloonType = RewardedBalloonType::None;
    int rewardedBalloonFirstCooldown = 5;
    int rewardedBalloonCooldown = 30;
    int rewardedBalloonCurrency = 300;
    std::string chestRoomRewards = "50,50,50,100,100,100,250,250,500";
    int currencyForSpecialLevel = 600;
    bool isShowInterstitialAtSuccess = false;
    bool isShowInterstitialBeforeOffer = false;
    bool isShowInterstitialAfterRewardedBalloon = true;

    bool IsWatchedRewardedFromBalloon = false;  // the balloon paid out in the current level
    int Currency = 0;                           // the balance of this run

    pw::engine::core::Event<int, pw::engine::math::Vector3> OnCurrencyAddedWithWorldPos;
    pw::engine::core::Event<int, pw::engine::math::Vector2, float, int> OnCurrencyAddedWithScreenPos;
    pw::engine::core::Event<int> OnCurrencyRemoved;
    pw::engine::core::Event<int> OnCurrencyChanged;

    static void Reflect(pw::engine::core::Fields<GameData>& f);

    void SetCurrency(int currency);
    void AddCurrency(int addAmount);
    void AddCurrencyWithWorldPos(int addAmount, pw::engine::math::Vector3 worldPosition);
    void AddCurrencyWithScreenPos(int addAmount, pw::engine::math::Vector2 screenPos, float extraScale,
                                  int exactParticleCount);
    void RemoveCurrency(int removeAmount);

    // Takes the balance from the stored progress (after the save classes have loaded); raises nothing.
    void RestoreCurrency();
};
