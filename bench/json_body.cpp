// What the depth bound on request bodies costs: JsonBody::Parse against the bare parser, on the
// two kinds of 1 MB bodies the service takes (a few long texts; many small values).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>

#include "Server/Http/JsonBody.h"

namespace {

std::string LongTexts() {
  nlohmann::json data = nlohmann::json::object();
  for (int i = 0; i < 50; ++i) data["key" + std::to_string(i)] = std::string(19000, 'x');
  return nlohmann::json{{"Data", data}}.dump();
}

std::string ManyValues() {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < 20000; ++i) list.push_back({{"StatisticName", "LeaderboardEvent"}, {"Value", i}});
  return nlohmann::json{{"Statistics", list}}.dump();
}

void BareParser(benchmark::State& state, const std::string& body) {
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(body, nullptr, false));
}

void BoundedParse(benchmark::State& state, const std::string& body) {
  for (auto _ : state) benchmark::DoNotOptimize(server::JsonBody::Parse(body));
}

const std::string kLongTexts = LongTexts();
const std::string kManyValues = ManyValues();

}  // namespace

BENCHMARK_CAPTURE(BareParser, long_texts, kLongTexts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BoundedParse, long_texts, kLongTexts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareParser, many_values, kManyValues)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BoundedParse, many_values, kManyValues)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
