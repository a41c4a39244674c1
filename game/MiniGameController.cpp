/*
 * Builds, runs and clears one level at a time from a catalogue of templates and relays its events.
 * Loading the catalogue fills the id table, and InitializeAfterLoading then checks the level-order
 * text against that table, so the catalogue must come first. A level goes through CreateLevel,
 * PrepareLevel and StartLevel; ClearLevel takes it down, and CreateLevel calls it before building
 * the next one. The level's events pass through six subscriptions that raise the controller's own
 * events, with tracing or the points total updated on the way for some.
 */
#include "game/MiniGameController.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/json/Templates.h"
#include "game/GameData.h"
#include "game/GeneralSaveData.h"

using namespace pw::engine::core;

namespace {

constexpr const char* kSpace = " \t\n\r\f\v";

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(kSpace);
    // Text of white space alone ends here; substr would throw if given npos as its start.
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(kSpace);
    return s.substr(b, e - b + 1);
}

// Keeps empty parts, so "3,,5" gives "3", "" and "5", and an empty text gives one empty part. The
// result thus has at least one element, which lets callers read parts[0] unchecked.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// A decimal int with optional surrounding white space and sign; anything else (or out of range) fails.
bool ParseLevelId(const std::string& text, int& out) {
    std::string t = Trim(text);
    // std::from_chars does not accept a leading plus, so one is removed first; a second, as in
    // "++5", is refused.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty() || t[0] == '+') return false;
    const char* end = t.data() + t.size();
    auto [ptr, ec] = std::from_chars(t.data(), end, out);
    // Both tests are needed: "12a" parses as 12 without an error, but ptr then stops short of the
    // end.
    return ec == std::errc() && ptr == end;
}

// Maps an index into 0..n-1, negative ones included: for n = 5, 7 gives 2, and -1 gives (-1 + 5) %
// 5 = 4. n must be above zero.
int Wrap(int index, int n) {
    return ((index % n) + n) % n;
}

}  // namespace

void MiniGameController::Reflect(Fields<MiniGameController>& f) {
    f.Field("enableLevelTesting", &MiniGameController::enableLevelTesting)
        .Field("testMiniGameId", &MiniGameController::testMiniGameId)
        .Field("testLevelTextNumber", &MiniGameController::testLevelTextNumber)
        .Field("testLevelGamePoints", &MiniGameController::testLevelGamePoints)
        .Field("enableSpecificLevelTesting", &MiniGameController::enableSpecificLevelTesting)
        .Field("testMiniGameLevel", &MiniGameController::testMiniGameLevel)
        .Field("specialLevelData", &MiniGameController::specialLevelData);
}

void MiniGameController::OnCreate() {
    auto info = MiniGamesInfo::Load();
    // An unreadable catalogue is replaced by an empty one, so the tables are still reset and the
    // special-level data is still set up.
    LoadCatalogue(info ? *info : MiniGamesInfo{});
}

void MiniGameController::LoadCatalogue(const MiniGamesInfo& info) {
    miniGames.clear();
    _miniGameIdTable.clear();
    for (const MiniGameInfo& m : info.miniGameInfos) {
        if (_miniGameIdTable.count(m.levelId)) {
            Log::Error("MiniGamesInfo: duplicate levelId " + std::to_string(m.levelId) + " ('" +
                       m.templateName + "'); the first entry is kept.");
            continue;
        }
        _miniGameIdTable[m.levelId] = m.templateName;
        miniGames.push_back(m);
    }
    if (miniGames.empty()) Log::Error("MiniGamesInfo: the catalogue holds no level; no level can be built.");
    specialLevelData.OnAfterDeserialize();
    // Takes miniGames, so it has to wait until the loop has filled the list and dropped duplicate
    // ids.
    specialLevelData.CreateLevelDict(miniGames);
}

void MiniGameController::InitializeAfterLoading(GameData* gameData) {
    // Kept as a plain pointer and handed to levels in PrepareLevel, so the data must outlive its
    // use here. Null gives an empty order text, which ends in the catalogue's order.
    _gameData = gameData;
    ParseSpecialLevelList(gameData ? gameData->levelOrder : std::string());
}

void MiniGameController::ParseSpecialLevelList(const std::string& levelOrder) {
    std::string text = Trim(levelOrder);
    LevelNameList.clear();
    LevelIdList.clear();
    _specialLevelOrder.clear();
    // Counts accepted entries only, so that it stays equal to the index in LevelIdList. With
    // levels 2 and 5 known, "2,99,5:x" skips 99 and puts level 5 at position 1.
    int position = -1;
    for (const std::string& piece : Split(text, ',')) {
        std::vector<std::string> parts = Split(Trim(piece), ':');
        int id = 0;
        if (!ParseLevelId(parts[0], id)) {
            Log::Error("Couldn't parse level id");
            continue;
        }
        auto it = _miniGameIdTable.find(id);
        if (it == _miniGameIdTable.end()) continue;
        LevelNameList.push_back(it->second);
        LevelIdList.push_back(id);
        ++position;
        // A single colon marks the entry as special; the text after it is not used, as the info is
        // looked up by level id. If none is found, the level stays in the order as an ordinary
        // one.
        if (parts.size() == 2) {
            SpecialLevelInfo info;
            if (specialLevelData.TryGetSpecialLevelInfo(id, info))
                _specialLevelOrder[position] = info;
            else
                Log::Error("Couldn't find special level visual");
        }
    }
    // No entry was accepted, so _specialLevelOrder is empty too and the fallback order has no
    // special levels.
    if (LevelIdList.empty()) {
        Log::Error("The level order '" + levelOrder +
                   "' names no known level; playing the catalogue's order.");
        for (const MiniGameInfo& m : miniGames) {
            LevelNameList.push_back(m.templateName);
            LevelIdList.push_back(m.levelId);
        }
    }
}

bool MiniGameController::TryGetSpecialLevel(int levelIndex, SpecialLevelInfo& info) const {
    int n = static_cast<int>(LevelNameList.size());
    // The index may run past the list and is wrapped round: with 10 levels, 12 looks at position
    // 2. An empty list skips Wrap, which would divide by zero.
    auto it = _specialLevelOrder.find(n == 0 ? levelIndex : Wrap(levelIndex, n));
    if (it == _specialLevelOrder.end()) return false;
    info = it->second;
    return true;
}

void MiniGameController::CreateLevel(int miniGameId) {
    // Checked before ClearLevel, so an unknown id leaves the current level standing. The failures
    // further down come after the clearing and leave no level active.
    if (!_miniGameIdTable.count(miniGameId) && !enableLevelTesting) {
        Log::Error("Invalid mini game id.");
        return;
    }
    ClearLevel();
    std::string path;
    // Specific-level testing wins over the id-based test mode and takes its path as given, without
    // the "MiniGames/" prefix or a table lookup.
    if (enableSpecificLevelTesting) {
        path = testMiniGameLevel;
    } else {
        int templateId = enableLevelTesting ? testMiniGameId : miniGameId;
        auto it = _miniGameIdTable.find(templateId);
        if (it == _miniGameIdTable.end()) {
            Log::Error("Invalid mini game id.");
            return;
        }
        path = "MiniGames/" + it->second;
    }
    auto result = pw::engine::json::Templates::Instantiate(gameObject().scene(), path, &transform());
    if (!result.root) {
        Log::Error("The level template '" + path + "' could not be built; no level is active.");
        return;
    }
    BaseMiniGame* level = result.root->GetComponent<BaseMiniGame>();
    if (!level) {
        Log::Error("The level template '" + path + "' has no mini-game on its root; no level is active.");
        // ClearLevel returns early while no level is active, so the objects just built have to be
        // destroyed here.
        gameObject().scene().Destroy(result.root);
        return;
    }
    ActiveMiniGame = level;
    // The level gets the requested id even when a test mode has built a different template, so
    // traces show the requested id.
    level->SetID(miniGameId);
    Subscribe(level);
    TraceLevel("built", miniGameId);
}

void MiniGameController::PrepareLevel() {
    BaseMiniGame* level = ActiveMiniGame.get();
    if (!level) {
        Log::Error("PrepareLevel: no level is built.");
        return;
    }
    // _gameData is null until InitializeAfterLoading has been called with data.
    level->PrepareMiniGame(_gameData);
}

void MiniGameController::StartLevel() {
    BaseMiniGame* level = ActiveMiniGame.get();
    if (!level) {
        Log::Error("StartLevel: no level is built.");
        return;
    }
    level->StartMiniGame();
}

void MiniGameController::ClearLevel() {
    // Tests whether a level was set at all. If get() returns null below, there is nothing to
    // unsubscribe from, but the children are still destroyed and the trace carries id 0.
    if (!ActiveMiniGame.RawPointer()) return;
    int id = 0;
    if (BaseMiniGame* level = ActiveMiniGame.get()) {
        id = level->ID;
        Unsubscribe(level);
    }
    _subscriptions.clear();
    // A copy, so the loop does not walk the transform's own list while its children are being
    // destroyed.
    std::vector<Transform*> children = transform().children();
    for (Transform* child : children) gameObject().scene().Destroy(&child->gameObject());
    ActiveMiniGame.Reset();
    TraceLevel("cleared", id);
}

void MiniGameController::Subscribe(BaseMiniGame* level) {
    // Unsubscribe picks these by position, so the order here must match the indexes there.
    _subscriptions = {
        level->OnMiniGamePrepared.Subscribe(*this,
                                            [this](BaseMiniGame* m) {
                                                TraceLevel("prepared", m->ID);
                                                OnMiniGamePrepared.Raise(m);
                                            }),
        level->OnMiniGameStarted.Subscribe(*this,
                                           [this](BaseMiniGame* m) {
                                               TraceLevel("started", m->ID);
                                               OnMiniGameStarted.Raise(m);
                                           }),
        level->OnMiniGameFinished.Subscribe(*this,
                                            [this](BaseMiniGame* m) {
                                                TraceLevel("finished", m->ID);
                                                OnMiniGameFinished.Raise(m);
                                            }),
        level->OnMiniGameFailed.Subscribe(*this,
                                          [this](BaseMiniGame* m) {
                                              TraceLevel("failed", m->ID);
                                              OnMiniGameFailed.Raise(m);
                                          }),
        level->OnVibrationRequested.Subscribe(*this, [this](HapticKind k) { OnVibrationRequested.Raise(k); }),
        level->OnGamePointsChangeRequested.Subscribe(*this,
                                                     [this](int change) {
                                                         // The saved total changes before the event is
                                                         // raised, so handlers already read the new value.
                                                         GeneralSaveData::GamePoints += change;
                                                         OnGamePointsChanged.Raise(change);
                                                     }),
    };
}

void MiniGameController::Unsubscribe(BaseMiniGame* level) {
    // The list is either empty or full. A subscription added above needs this count and a matching
    // line below changed, or nothing would be unsubscribed.
    if (_subscriptions.size() != 6) return;
    level->OnMiniGamePrepared.Unsubscribe(_subscriptions[0]);
    level->OnMiniGameStarted.Unsubscribe(_subscriptions[1]);
    level->OnMiniGameFinished.Unsubscribe(_subscriptions[2]);
    level->OnMiniGameFailed.Unsubscribe(_subscriptions[3]);
    level->OnVibrationRequested.Unsubscribe(_subscriptions[4]);
    level->OnGamePointsChangeRequested.Unsubscribe(_subscriptions[5]);
}

void MiniGameController::TraceLevel(const char* event, int id) const {
    // "index" is the saved progress counter, not the level's position in LevelIdList.
    Trace::Record(
        "level",
        TraceFields{{"event", event}, {"id", id}, {"index", GeneralSaveData::PlayerLinearLevelIndex}});
}
