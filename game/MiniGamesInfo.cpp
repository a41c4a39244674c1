/*
 * Turns the catalogue JSON into a list of level ids and template names. Load reads the resource
 * and passes it to Parse, which refuses a wrong outer shape but merely skips single bad entries,
 * so a successful result can still be empty. Repeated ids pass through; MiniGameController drops
 * them.
 */
#include "game/MiniGamesInfo.h"

#include <limits>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

using pw::engine::core::Log;

std::optional<MiniGamesInfo> MiniGamesInfo::Parse(const nlohmann::json& json) {
    if (!json.is_object() || !json.contains("miniGameInfos") || !json["miniGameInfos"].is_array()) {
        Log::Error("MiniGamesInfo: expected an object with a \"miniGameInfos\" array.");
        return std::nullopt;
    }
    MiniGamesInfo info;
    const auto& list = json["miniGameInfos"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        // Each contains() comes before its [], since a const nlohmann::json must not be indexed
        // with a missing key.
        bool ok = e.is_object() && e.contains("levelId") && e["levelId"].is_number_integer() &&
                  e.contains("prefabString") && e["prefabString"].is_string();
        if (ok) {
            // Read as 64 bits so the range can be checked before narrowing: 3000000000 is left out
            // instead of turning into another id.
            auto id = e["levelId"].get<int64_t>();
            ok = id >= std::numeric_limits<int>::min() && id <= std::numeric_limits<int>::max();
        }
        if (!ok) {
            Log::Error("MiniGamesInfo: entry " + std::to_string(i) +
                       " needs an integer \"levelId\" and a text \"prefabString\"; left out.");
            continue;
        }
        info.miniGameInfos.push_back({e["levelId"].get<int>(), e["prefabString"].get<std::string>()});
    }
    return info;
}

std::optional<MiniGamesInfo> MiniGamesInfo::Load(const std::string& resource) {
    auto json = pw::engine::core::Assets::LoadJson(resource);
    if (!json) {
        Log::Error("MiniGamesInfo: the catalogue '" + resource + "' could not be read.");
        return std::nullopt;
    }
    return Parse(*json);
}
