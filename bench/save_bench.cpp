// The save text: writing and reading a record of 50 members of mixed kinds (the reader next to
// nlohmann/json parsing the same text, as a ratio), and one durable save to the SQLite store.
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/store/SqliteStore.h"
#include "utility/SaveJsonReader.h"
#include "utility/SaveSystemDeserializer.h"
#include "utility/SaveSystemSerializer.h"

using namespace Tandrel::Utility::GenericUtilities;
using namespace pw::engine::math;
using pw::engine::core::Fields;

namespace {

// Ten kinds, five members of each.
#define PW_FIVE(type, name, value) \
    type name##1 = value;          \
    type name##2 = value;          \
    type name##3 = value;          \
    type name##4 = value;          \
    type name##5 = value;
// Expects a Fields<Fifty>& called f in scope. The # operator turns the argument into text, so
// level gives the keys "level1" to "level5", each paired with the pointer to the member of that
// name.
#define PW_REFLECT_FIVE(name)              \
    f.Field(#name "1", &Fifty::name##1)    \
        .Field(#name "2", &Fifty::name##2) \
        .Field(#name "3", &Fifty::name##3) \
        .Field(#name "4", &Fifty::name##4) \
        .Field(#name "5", &Fifty::name##5);

using Seen = std::map<int32_t, bool>;

// Ten PW_FIVE lines of five declare the 50 members. The members and the Reflect list are written
// separately, so a kind added here needs its own PW_REFLECT_FIVE line as well.
struct Fifty {
    // The preprocessor splits arguments at commas outside round brackets. That is why the vector
    // and map values below stand in brackets of their own, while Vector3(...) and Color(...)
    // already have them.
    PW_FIVE(int32_t, level, 1234)
    PW_FIVE(float, volume, 0.75f)
    PW_FIVE(double, score, 1234.5678)
    PW_FIVE(bool, flag, true)
    PW_FIVE(std::string, name, "Player \"One\" of the save")
    PW_FIVE(int64_t, total, 987654321012)
    PW_FIVE(Vector3, spawn, Vector3(1.5f, -2, 0.25f))
    PW_FIVE(Color, tint, Color(1, 0.5f, 0.25f, 1))
    PW_FIVE(std::vector<int32_t>, unlocked, (std::vector<int32_t>{1, 2, 3, 5, 8, 13, 21}))
    PW_FIVE(Seen, seen, (Seen{{1, true}, {7, false}, {12, true}}))
    static void Reflect(Fields<Fifty>& f) {
        PW_REFLECT_FIVE(level)
        PW_REFLECT_FIVE(volume)
        PW_REFLECT_FIVE(score)
        PW_REFLECT_FIVE(flag)
        PW_REFLECT_FIVE(name)
        PW_REFLECT_FIVE(total)
        PW_REFLECT_FIVE(spawn)
        PW_REFLECT_FIVE(tint)
        PW_REFLECT_FIVE(unlocked)
        PW_REFLECT_FIVE(seen)
    }
};

// Serialises a default Fifty on the first call and hands out the same string afterwards, so the
// benchmarks that read it all work on identical text.
const std::string& FiftyText() {
    static const std::string text = SaveSystemSerializer::Serialize(Fifty{}).text;
    return text;
}

// The record keeps its default values throughout, so each round writes the text that FiftyText()
// holds and its size can stand for the bytes written per round.
void BM_SaveTextWrite(benchmark::State& state) {
    Fifty record;
    for (auto _ : state) benchmark::DoNotOptimize(SaveSystemSerializer::Serialize(record));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FiftyText().size()));
}
BENCHMARK(BM_SaveTextWrite);

// One record is the target of all rounds, so building a Fifty is not part of the measured time.
void BM_SaveTextRead(benchmark::State& state) {
    Fifty record;
    for (auto _ : state) benchmark::DoNotOptimize(SaveSystemDeserializer::Deserialize(FiftyText(), record));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FiftyText().size()));
}
BENCHMARK(BM_SaveTextRead);

// Parses only: no Fifty is filled, unlike in BM_SaveTextRead.
void BM_SaveJsonParse(benchmark::State& state) {
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(SaveJsonReader::Parse(FiftyText(), error));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FiftyText().size()));
}
BENCHMARK(BM_SaveJsonParse);

// With its default arguments nlohmann's parse throws on malformed text, and nothing here catches
// that.
void BM_NlohmannParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(FiftyText()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FiftyText().size()));
}
BENCHMARK(BM_NlohmannParse);

// Both parsers on the same text in one loop, taking turns at going first, so the ratio is measured
// under the same conditions with the same work: "parse_ratio" is our parser's time over
// nlohmann/json's.
void BM_SaveReaderVsNlohmann(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::string error;
    // Total seconds per parser over the whole run. The ratio is taken from these sums, not
    // averaged from the ratios of single rounds.
    double ours = 0, theirs = 0;
    bool oursFirst = true;
    // The parse result is a temporary that dies at the end of its statement, before the second
    // clock reading, so freeing it counts too. timeTheirs works the same way, which keeps the
    // comparison even.
    auto timeOurs = [&] {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(SaveJsonReader::Parse(FiftyText(), error));
        ours += std::chrono::duration<double>(Clock::now() - t0).count();
    };
    auto timeTheirs = [&] {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(nlohmann::json::parse(FiftyText()));
        theirs += std::chrono::duration<double>(Clock::now() - t0).count();
    };
    for (auto _ : state) {
        if (oursFirst) {
            timeOurs();
            timeTheirs();
        } else {
            timeTheirs();
            timeOurs();
        }
        // Over four rounds the first turn goes ours, theirs, ours, theirs, so neither parser
        // always finds the caches warmed by the other.
        oursFirst = !oursFirst;
    }
    // Below 1 means our parser is faster: 2 s against 4 s gives 0.5.
    state.counters["parse_ratio"] = ours / theirs;
    state.counters["text_bytes"] = static_cast<double>(FiftyText().size());
}
BENCHMARK(BM_SaveReaderVsNlohmann);

// One save as the game does it: write the text and store it, durable when the call returns.
void BM_DurableSave(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps benchmark runs going on at the same time out of each
    // other's database.
    fs::path dir = fs::temp_directory_path() / ("pw-bench-save-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string error;
    auto store = pw::engine::store::SqliteStore::Open((dir / "prefs.sqlite").string(), error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    Fifty record;
    for (auto _ : state) {
        // Changes the text each round, from 1234 to 1235 in the first, so no save repeats the one
        // before it.
        record.level1++;
        auto text = SaveSystemSerializer::Serialize(record);
        benchmark::DoNotOptimize(store->SetString("GeneralSaveData", text.text));
    }
    // Lets go of the store before the folder holding its database is deleted.
    store.reset();
    fs::remove_all(dir);
}
// A fixed count bounds the number of durable writes instead of letting the library pick one.
BENCHMARK(BM_DurableSave)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
