/*
 * Exercises SaveManager, which writes the static members of registered classes to the current
 * store as JSON text and reads them back. The fixture installs an in-memory store that can refuse
 * writes, registers two save classes and records log lines and events in order; a test then sets
 * stored text or static values, makes a call and compares the outcome. The store pointer, class
 * list, event handlers and static members belong to the whole process, so they are reset around
 * each test. One test forks a child that saves into an SQLite file, which the parent then loads.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Trace.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/EngineFixture.h"
#include "utility/SaveManager.h"

using namespace Tandrel::Utility::GenericUtilities;
using pw::engine::core::DescOf;
using pw::engine::core::Fields;
using pw::engine::core::TraceFields;
using pw::engine::store::MemoryStore;
using pw::engine::store::Store;
using pw::engine::store::StoreValue;

namespace {

// The saved values are static and outlive a test, so Defaults has to restore them. Currency starts
// at 500 so that an untouched value and a zeroed one can be told apart. The order in Reflect is
// the key order of the saved JSON.
struct Progress {
    static inline int32_t PlayerLinearLevelIndex = 0;
    static inline int32_t GamePoints = 0;
    static inline int32_t Currency = 500;
    static void Defaults() { PlayerLinearLevelIndex = 0, GamePoints = 0, Currency = 500; }
    static void Reflect(Fields<Progress>& f) {
        f.Static("PlayerLinearLevelIndex", &PlayerLinearLevelIndex)
            .Static("GamePoints", &GamePoints)
            .Static("Currency", &Currency);
    }
};

struct Settings {
    static inline std::vector<int32_t> Unlocked{1};
    static inline std::vector<int64_t> Totals;
    static inline std::string Name = "player";
    static void Defaults() { Unlocked = {1}, Totals.clear(), Name = "player"; }
    static void Reflect(Fields<Settings>& f) {
        f.Static("Unlocked", &Unlocked).Static("Totals", &Totals).Static("Name", &Name);
    }
};

// Known to the type registry but not registered as a save class: loading and saving refuse it,
// deleting does not.
struct Unmarked {
    static inline int32_t Value = 7;
    static inline std::string Text = "t";
    static void Reflect(Fields<Unmarked>& f) { f.Static("Value", &Value).Static("Text", &Text); }
};

// Refuses writes to some keys, as a full disk or a broken file would.
class RefusingStore : public MemoryStore {
public:
    std::string refusedSuffix;
    int writes = 0;

protected:
    bool Write(const std::string& key, const StoreValue& value) override {
        // The length test comes before the subtraction, which is unsigned and would wrap for a key
        // shorter than the suffix. With ".unreadable" set, "GeneralSaveData.unreadable" is refused
        // and "GeneralSaveData" goes through.
        if (!refusedSuffix.empty() && key.size() >= refusedSuffix.size() &&
            key.compare(key.size() - refusedSuffix.size(), refusedSuffix.size(), refusedSuffix) == 0)
            return false;
        ++writes;
        return MemoryStore::Write(key, value);
    }
};

// Collects the log lines and the save manager's events.
class SaveManagerTest : public pw::test::EngineTest {
protected:
    RefusingStore store;
    std::vector<std::pair<std::string, std::string>> logs;  // level, text
    std::vector<std::string> events;
    int listener = 0;
    std::vector<pw::engine::core::Subscription> subs;

    void SetUp() override {
        Store::SetCurrent(&store);
        // Empties the list left by an earlier test; the two registrations that follow fix the
        // order the event checks expect.
        SaveManager::ClearSaveClasses();
        SaveManager::RegisterSaveClass<Progress>("GeneralSaveData");
        SaveManager::RegisterSaveClass<Settings>("Tests.Settings");
        pw::engine::core::TypeRegistry::Register<Unmarked>("Tests.Unmarked");
        SaveManager::IsShowDebugLog = false;
        Progress::Defaults();
        Settings::Defaults();
        listener = pw::engine::core::Trace::AddListener([this](const TraceFields& r) {
            if (r["kind"] == "log") logs.emplace_back(r["level"], r["text"]);
        });
        // Makes a handler that records a prefix and the class name, such as
        // "saved:GeneralSaveData". `what` is captured by value because the handler outlives this
        // call.
        auto named = [this](std::string what) {
            return
                [this, what](const pw::engine::core::TypeDesc& d) { events.push_back(what + ":" + d.name); };
        };
        subs = {SaveManager::OnSaveClassLoaded.Subscribe(named("loaded")),
                SaveManager::OnSaveClassSaved.Subscribe(named("saved")),
                SaveManager::OnSaveClassDeleted.Subscribe(named("deleted")),
                SaveManager::OnAllSaveClassesLoaded.Subscribe([this] { events.push_back("all loaded"); }),
                SaveManager::OnAllSaveClassesSaved.Subscribe([this] { events.push_back("all saved"); }),
                SaveManager::OnAllSaveClassesDeleted.Subscribe([this] { events.push_back("all deleted"); })};
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The events are static and the handlers hold `this`, so they must go before the fixture
        // does. It takes two loops because the per-class events pass a type and the others pass
        // nothing.
        for (auto* e : {&SaveManager::OnSaveClassLoaded, &SaveManager::OnSaveClassSaved,
                        &SaveManager::OnSaveClassDeleted})
            e->Clear();
        for (auto* e : {&SaveManager::OnAllSaveClassesLoaded, &SaveManager::OnAllSaveClassesSaved,
                        &SaveManager::OnAllSaveClassesDeleted})
            e->Clear();
        pw::engine::core::Trace::RemoveListener(listener);
        // The current store points at a member of this fixture, which is about to be destroyed.
        Store::SetCurrent(nullptr);
        SaveManager::IsShowDebugLog = false;
    }
    int Errors() const {
        int n = 0;
        for (auto& [level, text] : logs) n += level == "error";
        return n;
    }
    std::string ErrorText() const {
        std::string all;
        for (auto& [level, text] : logs)
            if (level == "error") all += text + "\n";
        return all;
    }
    // The settings are in place before the component is created, as a template gives them.
    SaveManager* AddManager(const std::string& name, bool autoLoad = true, bool debugLog = false,
                            pw::engine::core::Transform* parent = nullptr) {
        auto* go = scene.CreateGameObject(name, parent);
        // Held inactive while the fields are set, since creation waits for activation and reads
        // them then.
        go->SetActive(false);
        auto* m = go->AddComponent<SaveManager>();
        m->isAutoLoadAtCreation = autoLoad;
        m->isShowDebugLog = debugLog;
        go->SetActive(true);
        return m;
    }
};

}  // namespace

TEST_F(SaveManagerTest, FirstStartKeepsInitialValues) {
    AddManager("Managers");
    Step();
    EXPECT_EQ(Progress::Currency, 500);
    EXPECT_EQ(Progress::PlayerLinearLevelIndex, 0);
    // An empty store is a normal first start: no class reports itself loaded, yet the closing
    // event is raised.
    EXPECT_EQ(events, std::vector<std::string>{"all loaded"});
    EXPECT_EQ(Errors(), 0);
    EXPECT_TRUE(logs.empty()) << "no debug lines with the debug log off";
}

TEST_F(SaveManagerTest, SavesTheExampleTextAndLoadsItInAFreshProcess) {
    namespace fs = std::filesystem;
    // Built before the fork so that both processes use one path; the process id keeps parallel
    // runs apart.
    fs::path file = fs::temp_directory_path() / ("pw-save-" + std::to_string(getpid()) + ".sqlite");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child has its own copy of the statics, so what it sets cannot reach the parent. It
    // leaves by _exit, which runs no destructors or exit handlers and keeps the copied test runner
    // from going on. The store is therefore not closed, and the text must be in the file once
    // SaveClass returns. Codes 3 and 4 tell a failed open from a failed save.
    if (child == 0) {
        std::string error;
        auto s = pw::engine::store::SqliteStore::Open(file.string(), error);
        if (!s) _exit(3);
        Store::SetCurrent(s.get());
        Progress::PlayerLinearLevelIndex = 12;
        Progress::GamePoints = 340;
        Progress::Currency = 1250;
        _exit(SaveManager::SaveClass<Progress>().ok ? 0 : 4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string error;
    auto s = pw::engine::store::SqliteStore::Open(file.string(), error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->GetString("GeneralSaveData"),
              R"({"PlayerLinearLevelIndex":12,"GamePoints":340,"Currency":1250})");
    Store::SetCurrent(s.get());
    EXPECT_EQ(Progress::Currency, 500) << "this process never set the values";
    ASSERT_TRUE(SaveManager::LoadClass<Progress>().ok);
    EXPECT_EQ(Progress::PlayerLinearLevelIndex, 12);
    EXPECT_EQ(Progress::GamePoints, 340);
    EXPECT_EQ(Progress::Currency, 1250);
    // Repoints the current store before the SQLite one is destroyed.
    Store::SetCurrent(&store);
    s.reset();
    fs::remove(file);
    // These are SQLite's side files in write-ahead logging mode; removing a file that is not there
    // is no error.
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
}

TEST_F(SaveManagerTest, SaveAndLoadRaiseEventsInListOrder) {
    Progress::GamePoints = 9;
    Settings::Unlocked = {1, 2};
    ASSERT_TRUE(SaveManager::SaveAllClasses().ok);
    EXPECT_EQ(store.GetString("Tests.Settings"), R"({"Unlocked":[1,2],"Totals":[],"Name":"player"})");
    // Wipes the values, so that those checked below must have come from the store.
    Progress::Defaults();
    Settings::Defaults();
    ASSERT_TRUE(SaveManager::LoadAllClasses().ok);
    EXPECT_EQ(Progress::GamePoints, 9);
    EXPECT_EQ(Settings::Unlocked, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(events,
              (std::vector<std::string>{"saved:GeneralSaveData", "saved:Tests.Settings", "all saved",
                                        "loaded:GeneralSaveData", "loaded:Tests.Settings", "all loaded"}));
}

TEST_F(SaveManagerTest, PartialAndEmptyTexts) {
    store.SetString("GeneralSaveData", R"({"GamePoints":4,"Unknown":1})");
    store.SetString("Tests.Settings", "");
    // Differs from the initial 500, so the check shows that loading neither sets nor resets a
    // missing member. The unknown key in the text is passed over.
    Progress::Currency = 800;
    ASSERT_TRUE(SaveManager::LoadAllClasses().ok);
    EXPECT_EQ(Progress::GamePoints, 4);
    EXPECT_EQ(Progress::Currency, 800) << "a member missing from the text keeps its value";
    EXPECT_EQ(events, (std::vector<std::string>{"loaded:GeneralSaveData", "all loaded"}))
        << "empty text is nothing";
}

TEST_F(SaveManagerTest, ADamagedTextIsKeptAsideAndTheOthersStillLoad) {
    const std::string bad = R"({"PlayerLinearLevelIndex":[oops)";
    store.SetString("GeneralSaveData", bad);
    store.SetString("Tests.Settings", R"({"Name":"loaded"})");
    AddManager("Managers");
    Step();
    // One error covers the failure and names both the class and the key its damaged text was
    // copied to.
    EXPECT_EQ(Errors(), 1) << ErrorText();
    EXPECT_NE(ErrorText().find("GeneralSaveData class could not be loaded"), std::string::npos)
        << ErrorText();
    EXPECT_NE(ErrorText().find("\"GeneralSaveData.unreadable\""), std::string::npos) << ErrorText();
    EXPECT_EQ(store.GetString("GeneralSaveData.unreadable"), bad);
    EXPECT_EQ(Progress::Currency, 500) << "the game goes on with initial values";
    EXPECT_EQ(Settings::Name, "loaded") << "one bad class does not stop the others";
    EXPECT_EQ(events, std::vector<std::string>{"loaded:Tests.Settings"})
        << "no all-loaded event after a failure";

    // With the copy kept aside, the entry itself may be overwritten.
    Progress::PlayerLinearLevelIndex = 1;
    ASSERT_TRUE(SaveManager::SaveAllClasses().ok);
    EXPECT_EQ(store.GetString("GeneralSaveData"),
              R"({"PlayerLinearLevelIndex":1,"GamePoints":0,"Currency":500})");
    EXPECT_EQ(store.GetString("GeneralSaveData.unreadable"), bad) << "the damaged text survives the save";
}

TEST_F(SaveManagerTest, ANumberUnderASaveKeyIsUnreadableToo) {
    store.SetInt("GeneralSaveData", 5);
    EXPECT_FALSE(SaveManager::LoadClass<Progress>().ok);
    // A stored integer is not a JSON text either; it is copied aside in its text form.
    EXPECT_EQ(store.GetString("GeneralSaveData.unreadable"), "5");
}

TEST_F(SaveManagerTest, NoSaveReplacesAnUnreadableTextThatCouldNotBeKeptAside) {
    store.SetString("GeneralSaveData", "{broken");
    // Blocks the copy but not the entry itself.
    store.refusedSuffix = ".unreadable";
    auto load = SaveManager::LoadClass<Progress>();
    EXPECT_FALSE(load.ok);
    EXPECT_NE(load.error.find("could not be kept aside"), std::string::npos) << load.error;
    // Refused because the entry still holds the sole copy of the damaged text.
    EXPECT_FALSE(SaveManager::SaveClass<Progress>().ok);
    EXPECT_EQ(store.GetString("GeneralSaveData"), "{broken");
    store.refusedSuffix.clear();
    // The save tries the copy again by itself, so no new load is needed first.
    EXPECT_TRUE(SaveManager::SaveClass<Progress>().ok) << "once it can be kept aside, the save goes on";
    EXPECT_EQ(store.GetString("GeneralSaveData.unreadable"), "{broken");
}

TEST_F(SaveManagerTest, AClassThatCannotBeWrittenLeavesItsTextAndTheOthersSave) {
    store.SetString("Tests.Settings", "previous");
    // This value is refused and the error names the member and its index. The entry keeps its old
    // text, and the other class is still saved, but the closing event is withheld.
    Settings::Totals = {1'000'000'000'000'000};
    Progress::GamePoints = 3;
    auto r = SaveManager::SaveAllClasses();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("Totals[0]"), std::string::npos) << r.error;
    EXPECT_EQ(store.GetString("Tests.Settings"), "previous");
    EXPECT_EQ(store.GetString("GeneralSaveData"),
              R"({"PlayerLinearLevelIndex":0,"GamePoints":3,"Currency":500})");
    EXPECT_EQ(events, std::vector<std::string>{"saved:GeneralSaveData"});
    EXPECT_EQ(Errors(), 1);
}

TEST_F(SaveManagerTest, UnmarkedClassesOnlyLogAnError) {
    // Compared afterwards to show that a refused class causes no write.
    int writes = store.writes;
    EXPECT_FALSE(SaveManager::LoadClass<Unmarked>().ok);
    EXPECT_FALSE(SaveManager::SaveClass<Unmarked>().ok);
    EXPECT_EQ(store.writes, writes);
    ASSERT_EQ(Errors(), 2);
    EXPECT_EQ(logs[0].second, "Tests.Unmarked class is can not be loaded this type.");
    EXPECT_EQ(logs[1].second, "Tests.Unmarked class is can not be saved this type.");
    EXPECT_TRUE(events.empty());
}

TEST_F(SaveManagerTest, DeleteEmptiesTheEntryAndZeroesMembers) {
    store.SetString("Tests.Unmarked", "{}");
    ASSERT_TRUE(SaveManager::DeleteSaveClass<Unmarked>().ok);
    // The fallback "x" would come back if the key were missing, so the entry is kept and not
    // removed.
    EXPECT_EQ(store.GetString("Tests.Unmarked", "x"), "");
    EXPECT_EQ(Unmarked::Value, 0);
    EXPECT_EQ(Unmarked::Text, "");
    Progress::Currency = 1250;
    Settings::Unlocked = {4};
    ASSERT_TRUE(SaveManager::DeleteAllSaveClasses().ok);
    EXPECT_EQ(Progress::Currency, 0) << "the zero value, not the initial one";
    EXPECT_TRUE(Settings::Unlocked.empty());
    EXPECT_TRUE(store.HasKey("GeneralSaveData"));
    EXPECT_EQ(store.GetString("GeneralSaveData", "x"), "");
    EXPECT_EQ(events, (std::vector<std::string>{"deleted:Tests.Unmarked", "deleted:GeneralSaveData",
                                                "deleted:Tests.Settings", "all deleted"}));
    events.clear();
    SaveManager::ClearSaveClasses();
    EXPECT_TRUE(SaveManager::DeleteAllSaveClasses().ok);
    EXPECT_EQ(events, std::vector<std::string>{"all deleted"}) << "raised with no save class too";
    EXPECT_TRUE(SaveManager::LoadAllClasses().ok);
    EXPECT_TRUE(SaveManager::SaveAllClasses().ok);
    // This is still the one event from the delete: loading and saving with an empty list succeed
    // but raise nothing.
    EXPECT_EQ(events.size(), 1u) << "no all-loaded or all-saved event without save classes";
    ASSERT_GE(logs.size(), 2u);
    EXPECT_EQ(logs.back().second, "Could not find any class with SaveDefinitionClass attribute.");
}

TEST_F(SaveManagerTest, DebugLogLines) {
    AddManager("Managers", false, true);
    Step();
    ASSERT_TRUE(SaveManager::IsShowDebugLog);
    Progress::GamePoints = 2;
    SaveManager::SaveClass<Progress>();
    SaveManager::LoadClass<Progress>();
    SaveManager::DeleteAllSaveClasses();
    std::vector<std::string> texts;
    for (auto& [level, text] : logs) texts.push_back(text);
    const std::string saved = R"({"PlayerLinearLevelIndex":0,"GamePoints":2,"Currency":500})";
    // Compares the whole log, so an extra line would fail too. Saving and loading each log the
    // JSON text before their success line; deleting logs no text.
    EXPECT_EQ(texts, (std::vector<std::string>{saved, "GeneralSaveData class has been saved successfully.",
                                               saved, "GeneralSaveData class has been loaded successfully.",
                                               "GeneralSaveData class has been deleted successfully.",
                                               "Tests.Settings class has been deleted successfully.",
                                               "All save classes have been deleted successfully."}));
}

TEST_F(SaveManagerTest, AutoLoadOffLoadsNothing) {
    store.SetString("GeneralSaveData", R"({"GamePoints":77})");
    AddManager("Managers", false);
    Step();
    EXPECT_EQ(Progress::GamePoints, 0);
    EXPECT_TRUE(events.empty());
}

namespace {
// Reads the saved value when it is created, as the game manager does.
class Reader : public pw::engine::core::Component {
public:
    // Stays -1 if creation has not run, and becomes 0 if it ran before the load or 31 if it ran
    // after.
    int32_t seen = -1;
    void OnCreate() override { seen = Progress::GamePoints; }
};
}  // namespace

TEST_F(SaveManagerTest, RunsBeforeOtherComponentsAndASecondOneGoes) {
    store.SetString("GeneralSaveData", R"({"GamePoints":31})");
    auto* root = scene.CreateGameObject("Scene");
    // Inactive until both children are in place, so that one activation creates everything. The
    // reader is added first and would read 0 if creation simply followed that order.
    root->SetActive(false);
    auto* reader = scene.CreateGameObject("Game", &root->transform())->AddComponent<Reader>();
    SaveManager* first = AddManager("Managers", true, false, &root->transform());
    root->SetActive(true);
    Step();
    EXPECT_EQ(reader->seen, 31) << "the save manager's creation ran first";
    EXPECT_EQ(SaveManager::Instance(), first);

    SaveManager* second = AddManager("Extra Managers");
    // Turns false when the component is destroyed, where the raw pointer would dangle.
    pw::engine::core::Ref<SaveManager> secondRef(second);
    Step(2);
    EXPECT_FALSE(secondRef) << "the second save manager is destroyed";
    EXPECT_EQ(
        ErrorText(),
        "There is already another instance of SaveManager. You should avoid having two instances of "
        "SaveManager at the same time. Destroying second instance that is attached to : Extra Managers\n");
    EXPECT_EQ(SaveManager::Instance(), first);
    EXPECT_TRUE(SaveManager::SaveAllClasses().ok);
    scene.DestroyImmediate(&first->gameObject());
    EXPECT_EQ(SaveManager::Instance(), nullptr);
}

TEST_F(SaveManagerTest, ErrorsAreResultsWithoutAStore) {
    Store::SetCurrent(nullptr);
    EXPECT_FALSE(SaveManager::LoadAllClasses().ok);
    EXPECT_FALSE(SaveManager::SaveAllClasses().ok);
    EXPECT_FALSE(SaveManager::DeleteSaveClass<Progress>().ok);
    // One error per class and call: two for loading, two for saving and one for the single delete.
    EXPECT_EQ(Errors(), 5);
}
