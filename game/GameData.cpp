/*
 * Routes each balance change through SetCurrency, which updates the run balance and its saved copy
 * together before listeners hear of it. The add and remove variants then raise a more specific
 * event carrying the amount.
 */
#include "game/GameData.h"

#include "game/GeneralSaveData.h"

void GameData::Reflect(pw::engine::core::Fields<GameData>& f) {
    f.Field("levelOrder", &GameData::levelOrder)
        .Field("currencyForLevel", &GameData::currencyForLevel)
        .Field("rewardedBalloonType", &GameData::rewardedBalloonType)
        .Field("rewardedBalloonFirstCooldown", &GameData::rewardedBalloonFirstCooldown)
        .Field("rewardedBalloonCooldown", &GameData::rewardedBalloonCooldown)
        .Field("rewardedBalloonCurrency", &GameData::rewardedBalloonCurrency)
        .Field("chestRoomRewards", &GameData::chestRoomRewards)
        .Field("currencyForSpecialLevel", &GameData::currencyForSpecialLevel)
        .Field("isShowInterstitialAtSuccess", &GameData::isShowInterstitialAtSuccess)
        .Field("isShowInterstitialBeforeOffer", &GameData::isShowInterstitialBeforeOffer)
        .Field("isShowInterstitialAfterRewardedBalloon", &GameData::isShowInterstitialAfterRewardedBalloon);
}

// Both copies are written before the event, so a listener reading either one sees the new balance.
// The value is taken as given, with no clamping.
void GameData::SetCurrency(int currency) {
    Currency = currency;
    GeneralSaveData::Currency = currency;
    OnCurrencyChanged.Raise(currency);
}

void GameData::AddCurrency(int addAmount) {
    SetCurrency(Currency + addAmount);
}

void GameData::AddCurrencyWithWorldPos(int addAmount, pw::engine::math::Vector3 worldPosition) {
    SetCurrency(Currency + addAmount);
    // Raised after OnCurrencyChanged: adding 50 to 100 first reports the total 150, then the
    // amount 50 with its position.
    OnCurrencyAddedWithWorldPos.Raise(addAmount, worldPosition);
}

void GameData::AddCurrencyWithScreenPos(int addAmount, pw::engine::math::Vector2 screenPos, float extraScale,
                                        int exactParticleCount) {
    SetCurrency(Currency + addAmount);
    OnCurrencyAddedWithScreenPos.Raise(addAmount, screenPos, extraScale, exactParticleCount);
}

// The caller must make sure the balance covers the amount, since removing 50 from 30 stores -20.
void GameData::RemoveCurrency(int removeAmount) {
    SetCurrency(Currency - removeAmount);
    OnCurrencyRemoved.Raise(removeAmount);
}

void GameData::RestoreCurrency() {
    Currency = GeneralSaveData::Currency;
}
