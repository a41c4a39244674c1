/*
 * Loads the ad's settings and converts level lists to and from comma-separated text. ParseLevelIds
 * and FirstLevelsOf share Trim and ParseId but treat bad pieces differently: the first rejects the
 * whole text, the second skips the piece and reads on. DefaultLevels feeds the build's level order
 * through FirstLevelsOf, and LevelOrderText writes a list back in the form both can read.
 */
#include "playable/PlayableSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/json/Templates.h"
#include "game/RemoteConfigs.h"

using pw::engine::core::Assets;
using pw::engine::core::Log;

namespace {

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The whole text must be one number. The end pointer check turns down "12a", the range check turns
// down "0" and "-3", and a value too large for an int comes back as an error. from_chars skips no
// leading spaces, which is why callers trim first.
bool ParseId(const std::string& text, int& id) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    return ec == std::errc() && p == text.data() + text.size() && id > 0;
}

}  // namespace

void PlayableSettings::Reflect(pw::engine::core::Fields<PlayableSettings>& f) {
    f.Field("levelIds", &PlayableSettings::levelIds)
        .Field("playSeconds", &PlayableSettings::playSeconds)
        .Field("storeUrl", &PlayableSettings::storeUrl)
        .Field("nextLevelDelay", &PlayableSettings::nextLevelDelay)
        .Field("endCardTemplate", &PlayableSettings::endCardTemplate)
        .Field("gameIcon", &PlayableSettings::gameIcon)
        .Field("tutorialHand", &PlayableSettings::tutorialHand);
}

PlayableSettings PlayableSettings::Load() {
    PlayableSettings s;
    if (!Assets::Exists(AssetName, ".json") || !pw::engine::json::LoadDataAsset(AssetName, s)) {
        Log::Error(std::string("Could not read the playable settings '") + AssetName +
                   "'; using the defaults.");
        // A failed load may already have filled some fields, so the object is reset rather than
        // returned as a mix of asset values and defaults.
        s = PlayableSettings();
    }
    return s;
}

// On failure, ids keeps the pieces read before the bad one: "2,x,3" returns false with {2}. An
// empty piece in the middle, as in "2,,3", is an error, but a single trailing comma is not,
// because getline yields no piece after it. Duplicates are kept.
bool PlayableSettings::ParseLevelIds(const std::string& text, std::vector<int>& ids, std::string& error) {
    ids.clear();
    std::stringstream in(text);
    for (std::string piece; std::getline(in, piece, ',');) {
        int id = 0;
        if (!ParseId(Trim(piece), id)) {
            error = "'" + Trim(piece) + "' is not a level id (a whole number above 0)";
            return false;
        }
        ids.push_back(id);
    }
    if (ids.empty()) {
        error = "no level ids given";
        return false;
    }
    return true;
}

// For "5, 7:1, 5, 9, 12" and a count of 2, 5 is taken, 7:1 is skipped as special, the second 5 as
// a duplicate, and 9 completes {5, 9}. The result is shorter than count when the text runs out
// first.
std::vector<int> PlayableSettings::FirstLevelsOf(const std::string& levelOrder, int count) {
    std::vector<int> ids;
    std::stringstream in(levelOrder);
    for (std::string piece; std::getline(in, piece, ',') && static_cast<int>(ids.size()) < count;) {
        piece = Trim(piece);
        if (piece.find(':') != std::string::npos) continue;  // a special level
        int id = 0;
        if (ParseId(piece, id) && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

std::vector<int> PlayableSettings::DefaultLevels() {
    std::string order = RemoteConfigs::LevelOrder;
    if (auto shipped = Assets::LoadJson("RemoteConfig"); shipped && shipped->is_object()) {
        auto it = shipped->find("LevelOrder");
        if (it != shipped->end() && it->is_string()) order = it->get<std::string>();
    }
    return FirstLevelsOf(order, DefaultLevelCount);
}

bool PlayableSettings::IsStoreUrl(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool scheme = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
    size_t hostAt = url.find("://");
    if (!scheme || hostAt == std::string::npos || hostAt + 3 >= url.size()) return false;
    // The bytes are read as unsigned so that those above 0x7f, as in UTF-8 text, do not turn
    // negative and fail the test for control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

std::string PlayableSettings::LevelOrderText() const {
    std::string out;
    for (int id : levelIds) out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
}
