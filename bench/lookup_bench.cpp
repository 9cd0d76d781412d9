// The lookup against a memchr/memmem floor: the same entries, pre-folded, searched
// with glibc's memmem, and the matches collected the same way.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catalogue.h"
#include "folded_search.h"
#include "lookup.h"

namespace {

// The two vectors run in parallel: folded[i] is the folded text of entries[i]. The floor searches
// the one and collects from the other, so every push must go to both.
struct Corpus {
  std::vector<std::string_view> entries;
  std::vector<std::string> folded;
};

// Builds the corpus for a copy count on first use and keeps it for later runs, so this cost stays
// outside the timed loops. The count itself is the index: 10000 is the largest that fits, and a
// larger one makes at() throw.
const Corpus& corpus(std::size_t copies) {
  static std::vector<std::unique_ptr<Corpus>> cache(10001);
  auto& slot = cache.at(copies);
  if (!slot) {
    slot = std::make_unique<Corpus>();
    for (std::size_t i = 0; i < copies; ++i) {
      for (const auto entry : quillmar::builtinCatalogue()) {
        slot->entries.push_back(entry);
        slot->folded.push_back(quillmar::foldAscii(entry));
      }
    }
  }
  return *slot;
}

const char* const kQueries[] = {"691", "999", "6", "pppoe"};

// range(0) is the number of copies and range(1) an index into kQueries, so the arguments {100, 0}
// give "691 over 2900".
void setLabel(benchmark::State& state) {
  state.SetLabel(std::string(kQueries[state.range(1)]) + " over " + std::to_string(29 * state.range(0)));
}

void BM_Lookup(benchmark::State& state) {
  const auto& c = corpus(static_cast<std::size_t>(state.range(0)));
  const std::string_view query = kQueries[state.range(1)];
  for (auto _ : state) benchmark::DoNotOptimize(quillmar::matchingEntries(query, c.entries));
  setLabel(state);
}

void BM_MemmemFloor(benchmark::State& state) {
  const auto& c = corpus(static_cast<std::size_t>(state.range(0)));
  // The needle is folded once, before timing starts, so the loop pays only for searching and
  // collecting.
  const std::string needle = quillmar::foldAscii(kQueries[state.range(1)]);
  for (auto _ : state) {
    std::vector<std::string_view> matches;
    for (std::size_t i = 0; i < c.folded.size(); ++i) {
      const auto& hay = c.folded[i];
      if (memmem(hay.data(), hay.size(), needle.data(), needle.size()) != nullptr) matches.push_back(c.entries[i]);
    }
    benchmark::DoNotOptimize(matches);
  }
  setLabel(state);
}

// Registers every pairing of copies and query, 3 times 4, so 12 runs for each benchmark.
void arguments(benchmark::internal::Benchmark* b) {
  for (const long copies : {1, 100, 10000}) {
    for (long q = 0; q < static_cast<long>(std::size(kQueries)); ++q) b->Args({copies, q});
  }
}

BENCHMARK(BM_Lookup)->Apply(arguments);
BENCHMARK(BM_MemmemFloor)->Apply(arguments);

}  // namespace

BENCHMARK_MAIN();
