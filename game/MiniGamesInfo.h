// The level catalogue read from the text resource "MiniGamesInfo":
// {"miniGameInfos": [{"levelId": 2, "prefabString": "Burger"}, ...]}. A template is loaded from
// "MiniGames/" + its name.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct MiniGameInfo {
    int levelId = 0;
    std::string templateName;
};

struct MiniGamesInfo {
    std::vector<MiniGameInfo> miniGameInfos;

    // Parses the catalogue text; nullopt (with an error line naming the fault) when it is not a
    // catalogue. Entries that are not objects with an int "levelId" and a text "prefabString" are
    // reported and left out.
    static std::optional<MiniGamesInfo> Parse(const nlohmann::json& json);
    // Loads and parses the resource "MiniGamesInfo"; nullopt (error line) when missing or malformed.
    static std::optional<MiniGamesInfo> Load(const std::string& resource = "MiniGamesInfo");
};
