// The playable ad's settings: the data asset "Playable/PlayableSettings" (levels, play time, store
// address, the end card and hand assets), which the command line (--playable-levels,
// --playable-seconds, --store-url) overrides. The levels default to the first two plain levels of the
// build's level order (the shipped remote values' "LevelOrder", else the built-in one).
#pragma once
#include <string>
#include <vector>

#include "engine/core/Types.h"

struct PlayableSettings {
    static constexpr const char* AssetName = "Playable/PlayableSettings";
    // The marketing settings asset of the playable; it names the playable platform set.
    static constexpr const char* MarketingSettingsAsset = "Playable/MarketingSettings";
    static constexpr int DefaultLevelCount = 2;

    std::vector<int> levelIds;    // played in this order; empty: the default levels
    float playSeconds = 40;       // play time (game seconds) before the end card at the latest
    std::string storeUrl;         // what the end card's PlayButton opens (http or https)
    float nextLevelDelay = 1.5f;  // seconds the level-complete screen stays before the next level
    std::string endCardTemplate = "Recording/StandardEndCardWidget";
    std::string gameIcon = "Recording/GameIcon";
    std::string tutorialHand = "Recording/HandCartoonSkin";

    static void Reflect(pw::engine::core::Fields<PlayableSettings>& f);

    // The asset's values; a missing or unreadable asset gives an error line and the defaults.
    static PlayableSettings Load();
    // "2,3" -> {2, 3}; false (with the reason) for an empty list or a piece that is not a level id.
    static bool ParseLevelIds(const std::string& text, std::vector<int>& ids, std::string& error);
    // The first `count` plain (not special) levels of the level order `levelOrder`.
    static std::vector<int> FirstLevelsOf(const std::string& levelOrder, int count);
    // The first levels of the build's level order.
    static std::vector<int> DefaultLevels();
    // An absolute http or https address with no spaces or control characters.
    static bool IsStoreUrl(const std::string& url);
    // The level ids as a level-order text ("2,3").
    std::string LevelOrderText() const;
};
