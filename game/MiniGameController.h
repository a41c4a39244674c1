// The level controller: knows the catalogue of level templates, turns the level-order text into the
// list of level ids and the positions of special levels, builds one level at a time as its child,
// prepares and starts it, and forwards the level's events. Level records go to the trace as kind
// "level" {"event", "id", "index"}.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "game/BaseMiniGame.h"
#include "game/MiniGamesInfo.h"
#include "game/SpecialLevelData.h"

class GameData;

class MiniGameController : public pw::engine::core::Component {
public:
    bool enableLevelTesting = false;
    int testMiniGameId = 0;
    int testLevelTextNumber = 0;
    int testLevelGamePoints = 0;
    bool enableSpecificLevelTesting = false;
    std::string testMiniGameLevel;  // template path built while specific-level testing
    std::vector<MiniGameInfo> miniGames;
    SpecialLevelData specialLevelData;
    std::vector<std::string> LevelNameList;
    std::vector<int> LevelIdList;
    pw::engine::core::Ref<BaseMiniGame> ActiveMiniGame;

    pw::engine::core::Event<BaseMiniGame*> OnMiniGamePrepared;
    pw::engine::core::Event<BaseMiniGame*> OnMiniGameStarted;
    pw::engine::core::Event<BaseMiniGame*> OnMiniGameFinished;
    pw::engine::core::Event<BaseMiniGame*> OnMiniGameFailed;
    pw::engine::core::Event<HapticKind> OnVibrationRequested;
    pw::engine::core::Event<int> OnGamePointsChanged;

    static void Reflect(pw::engine::core::Fields<MiniGameController>& f);

    // Reads the catalogue ("MiniGamesInfo") and builds the special-level infos.
    void OnCreate() override;
    // Same as creation, from a catalogue already parsed (tools, tests).
    void LoadCatalogue(const MiniGamesInfo& info);

    void InitializeAfterLoading(GameData* gameData);
    void ParseSpecialLevelList(const std::string& levelOrder);
    bool TryGetSpecialLevel(int levelIndex, SpecialLevelInfo& info) const;
    void CreateLevel(int miniGameId);
    void PrepareLevel();
    void StartLevel();
    void ClearLevel();

    bool HasMiniGameId(int id) const { return _miniGameIdTable.count(id) > 0; }
    // Positions in the level order (0-based) that are special levels.
    const std::map<int, SpecialLevelInfo>& SpecialLevelOrder() const { return _specialLevelOrder; }

private:
    void Subscribe(BaseMiniGame* level);
    void Unsubscribe(BaseMiniGame* level);
    void TraceLevel(const char* event, int id) const;

    GameData* _gameData = nullptr;
    std::map<int, std::string> _miniGameIdTable;
    std::map<int, SpecialLevelInfo> _specialLevelOrder;
    std::vector<pw::engine::core::Subscription> _subscriptions;
};
