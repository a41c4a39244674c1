// Special levels: an offer picture and, optionally, an offer object per level id (authored in the
// data asset "SpecialLevelData"), and the list of special-level infos built from the catalogue.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "game/MiniGamesInfo.h"
#include "game/SerializedDictionary.h"

// Picture asset path by level id.
using SpecialLevelIconDict = SerializedDictionary<int, std::string>;
// Offer object template path by level id.
using SpecialOfferObjectDict = SerializedDictionary<int, std::string>;

struct SpecialLevelInfo {
    int levelId = 0;
    std::string icon;         // picture asset path; empty when none
    std::string levelObject;  // offer object template path; empty when none
    SpecialLevelInfo() = default;
    SpecialLevelInfo(int id, std::string iconPath, std::string objectPath)
        : levelId(id), icon(std::move(iconPath)), levelObject(std::move(objectPath)) {}
};

class SpecialLevelData {
public:
    SpecialLevelIconDict levelIcons;
    SpecialOfferObjectDict levelObjects;
    std::vector<SpecialLevelInfo> levelInfos;  // not stored; filled by CreateLevelDict

    static void Reflect(pw::engine::core::Fields<SpecialLevelData>& f);

    // Refills both dictionaries from their stored lists.
    void OnAfterDeserialize();
    void CreateLevelDict(const std::vector<MiniGameInfo>& miniGames);
    bool TryGetSpecialLevelInfo(int levelId, SpecialLevelInfo& info) const;
    bool TryGetIconById(int id, std::string& icon) const { return levelIcons.TryGetValue(id, icon); }
    bool TryGetLevelObjectById(int id, std::string& levelObject) const {
        return levelObjects.TryGetValue(id, levelObject);
    }
};
