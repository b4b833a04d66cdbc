// Save and load of a player record with 100 repaired relics, through the
// game's save path: serializer, encryption, Base64 and the atomic file write.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/data/user_serialized_data.h"
#include "game/data/xml_saver.h"
#include "game/data/game_data_manager.h"

namespace {

// Builds ids 0 to 99, each unlocked and given a road map position, but only the 50 even ones get a
// relic position. Id 4, for example, gets 1.48 and (50, -20.25, 0).
rv::UserSerializedData hundredRelics() {
    rv::UserSerializedData content;
    rv::User& user = content.AddUser();
    for (int id = 0; id < 100; ++id) {
        user.CulturalRelicUnlocked(id);
        user.RoadmapCarPositionChanged(id, 0.37f * static_cast<float>(id));
        if (id % 2 == 0) user.CulturalRelicPositionChanged(id, {12.5f * static_cast<float>(id), -20.25f, 0.0f});
    }
    return content;
}

// Both disk benchmarks share this one path, so each write replaces the file left by the one
// before. An existing folder is no error.
std::filesystem::path benchFile() {
    const auto folder = std::filesystem::temp_directory_path() / "relicvale-bench";
    std::filesystem::create_directories(folder);
    return folder / "relic_vale_save.dat";
}

void BM_Data_SaveHundredRelics(benchmark::State& state) {
    const rv::UserSerializedData content = hundredRelics();
    const rv::XmlSaver xs;
    const auto path = benchFile();
    for (auto _ : state) {
        // Serializing sits inside the loop and is timed along with the encryption and the write;
        // building the record is not.
        const auto outcome = xs.CreateXML(path, xs.SerializeObject(content), rv::kDefaultSaveKey);
        if (!outcome) state.SkipWithError(outcome.error.c_str());
    }
}
BENCHMARK(BM_Data_SaveHundredRelics)->Unit(benchmark::kMicrosecond);

void BM_Data_LoadHundredRelics(benchmark::State& state) {
    const rv::XmlSaver xs;
    const auto path = benchFile();
    // Written before the timing starts, so loading can be run alone, without the save benchmark
    // first.
    xs.CreateXML(path, xs.SerializeObject(hundredRelics()), rv::kDefaultSaveKey);
    for (auto _ : state) {
        const auto text = xs.LoadXML(path, rv::kDefaultSaveKey);
        // A failed read skips deserializing and leaves content null, so a bad file and bad text
        // both end in the same skip below.
        auto content = text ? xs.DeserializeObject<rv::UserSerializedData>(*text) : nullptr;
        if (!content) state.SkipWithError("the benchmark save did not load");
        benchmark::DoNotOptimize(content);
    }
}
BENCHMARK(BM_Data_LoadHundredRelics)->Unit(benchmark::kMicrosecond);

// The same without the disk: what serializer and cipher cost on their own.
void BM_Data_SerializeAndEncryptHundredRelics(benchmark::State& state) {
    const rv::UserSerializedData content = hundredRelics();
    const rv::XmlSaver xs;
    // Takes the same record and key as the save benchmark, so the gap between the two times is
    // roughly the cost of the file write.
    for (auto _ : state) benchmark::DoNotOptimize(xs.Encrypt(xs.SerializeObject(content), rv::kDefaultSaveKey));
}
BENCHMARK(BM_Data_SerializeAndEncryptHundredRelics)->Unit(benchmark::kMicrosecond);

}  // namespace
