// The lookup over the catalogue beside glibc's memmem over the same entries,
// folded beforehand, for information: the catalogue is all it ever searches.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalogue.h"
#include "lookup.h"

namespace {

const char* const kQueries[] = {"691", "999", "6", "pppoe"};

void BM_Lookup(benchmark::State& state) {
  const std::string_view query = kQueries[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(quillmar::matchingEntries(query));
  state.SetLabel(std::string(query) + " over the catalogue");
}

void BM_MemmemFloor(benchmark::State& state) {
  const auto catalogue = quillmar::builtinCatalogue();
  std::vector<std::string> folded;
  for (const auto entry : catalogue) folded.push_back(quillmar::foldAscii(entry));
  const std::string needle = quillmar::foldAscii(kQueries[state.range(0)]);
  for (auto _ : state) {
    std::vector<std::string_view> matches;
    for (std::size_t i = 0; i < folded.size(); ++i) {
      if (memmem(folded[i].data(), folded[i].size(), needle.data(), needle.size()) != nullptr) {
        matches.push_back(catalogue[i]);
      }
    }
    benchmark::DoNotOptimize(matches);
  }
  state.SetLabel(std::string(kQueries[state.range(0)]) + " over the catalogue");
}

BENCHMARK(BM_Lookup)->DenseRange(0, std::size(kQueries) - 1);
BENCHMARK(BM_MemmemFloor)->DenseRange(0, std::size(kQueries) - 1);

}  // namespace

BENCHMARK_MAIN();
