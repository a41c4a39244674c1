// A fresh engine with the game's types, an in-memory store, the shipped assets, input and physics,
// the saved progress and remote values at their defaults, and the trace records of the test kept.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Haptics.h"
#include "engine/store/MemoryStore.h"
#include "game/GameTypes.h"
#include "game/GeneralSaveData.h"
#include "game/RemoteConfigs.h"
#include "marketing/core/MarketingTypes.h"
#include "tests/support/EngineFixture.h"
#include "utility/InputHandlerTypes.h"
#include "utility/UtilityTypes.h"

namespace pw::test {

// Subscribes to the engine's trace for the length of a test and lets assertions query what was
// heard. SetUp registers types first, then installs the store and input and resets process-wide
// state, and adds the listener last, so what those earlier steps trace is not collected. From then
// on records grows in arrival order; CountErrors filters Errors, which filters Records.
class GameFlowTest : public EngineTest {
protected:
    engine::store::MemoryStore store;
    std::vector<engine::core::TraceFields> records;
    int traceListener = -1;

    void SetUp() override {
        engine::core::RegisterCoreTypes();
        engine::physics::RegisterPhysicsTypes();
        Tandrel::Utility::GenericUtilities::RegisterInputHandlerTypes();
        Tandrel::Utility::GenericUtilities::RegisterUtilityTypes();
        Tandrel::MarketingSDK::Core::RegisterMarketingTypes();
        RegisterGameTypes();
        engine::core::Assets::SetRoot(PW_ASSETS_DIR);
        // The store is a member, so this pointer is valid only until the fixture dies; TearDown
        // clears it.
        engine::store::Store::SetCurrent(&store);
        engine.GetOrAddService<engine::input::InputService>();
        engine::input::Input::Reset();
        engine::core::Time::SetTimeScale(1);
        engine::platform::Haptics::SetHapticsActive(true);
        GeneralSaveData::ResetToDefaults();
        RemoteConfigs::ResetToDefaults();
        engine::core::Log::ResetCounts();
        // The callback captures this, so the id is kept for TearDown to unsubscribe before records
        // is destroyed.
        traceListener = engine::core::Trace::AddListener(
            [this](const engine::core::TraceFields& r) { records.push_back(r); });
    }
    void TearDown() override {
        // The base teardown runs while the listener and store are still attached, so whatever it
        // traces still reaches records.
        EngineTest::TearDown();
        engine::core::Trace::RemoveListener(traceListener);
        engine::store::Store::SetCurrent(nullptr);
        engine::core::Time::SetTimeScale(1);
    }
    std::vector<engine::core::TraceFields> Records(const std::string& kind) const {
        std::vector<engine::core::TraceFields> out;
        for (auto& r : records)
            if (r.value("kind", "") == kind) out.push_back(r);
        return out;
    }
    // Texts of the error lines recorded so far.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& r : Records("log"))
            if (r.value("level", "") == "error") out.push_back(r.value("text", ""));
        return out;
    }
    // Matches the whole text, not a part: with errors "a", "a" and "ab", asking for "a" gives 2.
    int CountErrors(const std::string& text) const {
        int n = 0;
        for (auto& e : Errors()) n += e == text ? 1 : 0;
        return n;
    }
};

}  // namespace pw::test
