/*
 * Checks how a level order text turns into the list of levels to play and the table of special
 * positions. The fixture gives a controller two pictures, one offer object and a catalogue of six
 * ids; the tests then parse a text and read back the id and name lists and the special table, or
 * ask for a special level by a running index. Faulty entries are dropped with an error, which the
 * tests count in the records, and a text that names no known level falls back to the whole
 * catalogue.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/GameObject.h"
#include "game/MiniGameController.h"
#include "tests/support/GameFlowFixture.h"

namespace {

class LevelOrder : public pw::test::GameFlowTest {
protected:
    MiniGameController* controller = nullptr;
    void SetUp() override {
        GameFlowTest::SetUp();
        auto* go = scene.CreateGameObject("MiniGameController");
        // The object is switched off before the controller is added, because on an active one the
        // controller would load its catalogue from the assets at once. Here the catalogue comes
        // from LoadCatalogue, after the pictures and offer objects are set.
        go->SetActive(false);
        controller = go->AddComponent<MiniGameController>();
        controller->specialLevelData.levelIcons.keyData = {3, 7};
        controller->specialLevelData.levelIcons.valueData = {"Icons/Three", "Icons/Seven"};
        controller->specialLevelData.levelObjects.keyData = {8};
        controller->specialLevelData.levelObjects.valueData = {"Offers/Eight"};
        MiniGamesInfo info;
        // Ids 1, 6 and 9 are left out so that the cases can name unknown levels. Levels 2, 4 and 5
        // have no picture or offer object, which makes "4:s" a visual error.
        for (int id : {2, 3, 4, 5, 7, 8}) info.miniGameInfos.push_back({id, "Level" + std::to_string(id)});
        controller->LoadCatalogue(info);
    }
    std::map<int, int> Specials() const {
        std::map<int, int> out;
        for (auto& [pos, info] : controller->SpecialLevelOrder()) out[pos] = info.levelId;
        return out;
    }
};

// One order text and what parsing it must leave behind. With fallback set, ids holds the whole
// catalogue and exactly one error about no known level is expected.
struct OrderCase {
    const char* order;
    std::vector<int> ids;
    std::map<int, int> specials;  // position -> level id
    int parseErrors;
    int visualErrors;
    bool fallback;
};

TEST_F(LevelOrder, ExamplesParseAsSpecified) {
    // A dropped entry takes up no position: in "9:s,8:offer" the unknown 9 goes, so level 8 is
    // special at 0. Any tag after a single colon marks a special level, while "3:a:b" stays a
    // regular one. The text "-3" is a number, so it is unknown but no parse error, and an empty
    // text counts as one unreadable entry.
    const std::vector<OrderCase> cases = {
        {"2,3,4,5", {2, 3, 4, 5}, {}, 0, 0, false},
        {"2, 3:s ,4", {2, 3, 4}, {{1, 3}}, 0, 0, false},
        {"7 : x , 8", {7, 8}, {{0, 7}}, 0, 0, false},
        {"2,3,", {2, 3}, {}, 1, 0, false},
        {"2,3:a:b,4", {2, 3, 4}, {}, 0, 0, false},
        {"2,9,5", {2, 5}, {}, 0, 0, false},
        {"2,4:s", {2, 4}, {}, 0, 1, false},
        {"9:s,8:offer", {8}, {{0, 8}}, 0, 0, false},
        {"3x,2", {2}, {}, 1, 0, false},
        {"99999999999,2", {2}, {}, 1, 0, false},
        {" +2 , -3 ,\t5\n", {2, 5}, {}, 0, 0, false},
        {",,2", {2}, {}, 2, 0, false},
        {"", {2, 3, 4, 5, 7, 8}, {}, 1, 0, true},
        {"x,y:s,1,6", {2, 3, 4, 5, 7, 8}, {}, 2, 0, true},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(std::string("order \"") + c.order + "\"");
        // The errors of the row before must go, or they would be added to this row's counts.
        records.clear();
        controller->ParseSpecialLevelList(c.order);
        EXPECT_EQ(controller->LevelIdList, c.ids);
        ASSERT_EQ(controller->LevelNameList.size(), controller->LevelIdList.size());
        for (size_t i = 0; i < c.ids.size(); ++i)
            EXPECT_EQ(controller->LevelNameList[i], "Level" + std::to_string(c.ids[i]));
        EXPECT_EQ(Specials(), c.specials);
        EXPECT_EQ(CountErrors("Couldn't parse level id"), c.parseErrors);
        EXPECT_EQ(CountErrors("Couldn't find special level visual"), c.visualErrors);
        int fallbackErrors = 0;
        for (auto& e : Errors()) fallbackErrors += e.find("names no known level") != std::string::npos;
        EXPECT_EQ(fallbackErrors, c.fallback ? 1 : 0);
    }
}

TEST_F(LevelOrder, SpecialPositionsRecurEveryPass) {
    controller->ParseSpecialLevelList("2,3:s,4");
    SpecialLevelInfo info;
    // The order has three entries, so an index is taken modulo 3: 4, 7, 10 and 301 all give
    // position 1, the special one, while 300 gives 0 and 5 gives 2.
    for (int index : {1, 4, 7, 10, 301}) {
        EXPECT_TRUE(controller->TryGetSpecialLevel(index, info)) << index;
        EXPECT_EQ(info.levelId, 3);
        EXPECT_EQ(info.icon, "Icons/Three");
    }
    for (int index : {0, 2, 3, 5, 6, 300}) EXPECT_FALSE(controller->TryGetSpecialLevel(index, info)) << index;
}

TEST_F(LevelOrder, EachParseStartsFromAnEmptySpecialTable) {
    controller->ParseSpecialLevelList("2,3:s,7:s");
    EXPECT_EQ(Specials().size(), 2u);
    controller->ParseSpecialLevelList("3,7");
    EXPECT_TRUE(Specials().empty());
    SpecialLevelInfo info;
    // Index 2 was level 7's special position in the first text. A table that kept old entries
    // would still find it here.
    EXPECT_FALSE(controller->TryGetSpecialLevel(2, info));
}

TEST_F(LevelOrder, SpecialLevelInfosComeFromPicturesAndOfferObjects) {
    const auto& infos = controller->specialLevelData.levelInfos;
    // Two pictures and one offer object make three infos, pictures first. Level 8 has only an
    // object, so its icon stays empty, and that is enough for it to count as having a visual.
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(infos[0].levelId, 3);
    EXPECT_EQ(infos[1].levelId, 7);
    EXPECT_EQ(infos[2].levelId, 8);
    EXPECT_EQ(infos[2].icon, "");
    EXPECT_EQ(infos[2].levelObject, "Offers/Eight");
}

TEST_F(LevelOrder, DuplicateCatalogueIdsKeepTheFirstEntry) {
    MiniGamesInfo info;
    // The second entry for id 2 is refused with one error and doesn't overwrite the first, so
    // parsing "2" still yields the name "First".
    info.miniGameInfos = {{2, "First"}, {3, "Other"}, {2, "Second"}};
    controller->LoadCatalogue(info);
    EXPECT_EQ(controller->miniGames.size(), 2u);
    EXPECT_EQ(Errors().size(), 1u);
    controller->ParseSpecialLevelList("2");
    EXPECT_EQ(controller->LevelNameList, std::vector<std::string>{"First"});
}

TEST_F(LevelOrder, MalformedCatalogueTextsBuildNothing) {
    // Each text is valid JSON of the wrong shape: an array at the top, a number for the list, no
    // list at all, and entries with a wrong or absent field. Parse may return nothing or an empty
    // catalogue; both are accepted as long as an error is logged.
    for (const char* text :
         {R"([])", R"({"miniGameInfos": 3})", R"({"other": []})",
          R"({"miniGameInfos": [{"levelId": "2", "prefabString": "A"}, {"levelId": 3}]})"}) {
        SCOPED_TRACE(text);
        records.clear();
        auto parsed = MiniGamesInfo::Parse(nlohmann::json::parse(text));
        EXPECT_TRUE(!parsed || parsed->miniGameInfos.empty());
        EXPECT_GE(Errors().size(), 1u);
        // Loading the empty catalogue replaces the one from SetUp, which would know levels 2 and
        // 3. The fallback then has nothing to offer either, and a special lookup must answer false
        // although there is no order length to wrap the index by.
        controller->LoadCatalogue(parsed ? *parsed : MiniGamesInfo{});
        controller->ParseSpecialLevelList("2,3");
        EXPECT_TRUE(controller->LevelIdList.empty());
        SpecialLevelInfo special;
        EXPECT_FALSE(controller->TryGetSpecialLevel(5, special));
    }
}

}  // namespace
