// Reading a settings hive as it grows: keys (sections of one value each) and values (all in one
// section). Every settings read parses the whole file, so this must stay linear.
//   build/bench/bench_hive_parse

#include <benchmark/benchmark.h>

#include <string>

#include "settings/hive_format.h"

namespace {

std::string HiveOfKeys(int count) {
    std::string text = "REGEDIT4\n";
    for (int i = 0; i < count; ++i) {
        text += "\n[Software\\Orvalle Software\\Tactivo\\Key" + std::to_string(i) + "]\n";
        text += "\"Value\"=\"" + std::to_string(i) + "\"\n";
    }
    return text;
}

std::string HiveOfValues(int count) {
    std::string text = "REGEDIT4\n\n[Software\\Orvalle Software\\Tactivo\\Settings]\n";
    for (int i = 0; i < count; ++i) {
        text += "\"Value" + std::to_string(i) + "\"=\"" + std::to_string(i) + "\"\n";
    }
    return text;
}

void ParseKeys(benchmark::State& state) {
    const std::string text = HiveOfKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(tactivo::ParseHive(text));
    state.SetComplexityN(state.range(0));
}

void ParseValues(benchmark::State& state) {
    const std::string text = HiveOfValues(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(tactivo::ParseHive(text));
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(ParseKeys)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(ParseValues)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();
