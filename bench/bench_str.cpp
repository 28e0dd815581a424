/*
 * Measures what the engine's string class costs for copying, comparing, searching, indexing and
 * replacing, and what its formatter costs beside snprintf. Fixed inputs are built ahead of the
 * timed loops, and results go through DoNotOptimize so that the compiler cannot drop the work.
 * Several cases give a figure to hold another against: the raw atomic pair for the string copy,
 * and each snprintf twin for its Format case. The cases share only constant text, so they can run
 * in any order or alone.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "core/base/str.h"
#include "core/base/str_format.h"

using LS50::str;
using LS50::qmStrFormat::Format;

namespace {

// A copy and its release: one pointer copy, one atomic increment, one atomic
// decrement. Compare with the raw atomic pair below.
void BM_StrCopy(benchmark::State& state) {
  str source("assets/images/background_forest.jpg");
  for (auto _ : state) {
    // The copy dies at the end of each pass, so one iteration covers taking and releasing it. The
    // source outlives the loop, so that release is not the last one and no freeing is timed.
    str copy(source);
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_StrCopy);

void BM_RawAtomicIncrementDecrement(benchmark::State& state) {
  std::atomic<int32_t> count{1};
  for (auto _ : state) {
    // The count swings between 1 and 2 with no other thread touching it, which makes this the
    // uncontended cost.
    count.fetch_add(1);
    benchmark::DoNotOptimize(count);
    count.fetch_sub(1, std::memory_order_acq_rel);
  }
}
BENCHMARK(BM_RawAtomicIncrementDecrement);

void BM_StrCompareEqual(benchmark::State& state) {
  // Equal texts leave no early mismatch at which a comparison could stop.
  str a("assets/images/background_forest.jpg");
  str b("assets/images/background_forest.jpg");
  for (auto _ : state) benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_StrCompareEqual);

void BM_StrCompareNoCase(benchmark::State& state) {
  // The 35 characters differ only in letter case, so no position settles the result early.
  str a("assets/images/background_forest.jpg");
  str b("ASSETS/IMAGES/BACKGROUND_FOREST.JPG");
  for (auto _ : state) benchmark::DoNotOptimize(a.Compare(b, str::kNoCase));
}
BENCHMARK(BM_StrCompareNoCase);

str LongText() {
  // 40 sentences of 44 bytes put the only "needle" at offset 1760, so a search from the front
  // passes all the filler first. The "n" of "brown" gives it one false start in each sentence.
  std::string text;
  for (int i = 0; i < 40; ++i) text += "the quick brown fox jumps over the lazy dog ";
  text += "needle";
  return str(text.c_str());
}

void BM_StrFind(benchmark::State& state) {
  str text = LongText();
  for (auto _ : state) benchmark::DoNotOptimize(text.Find("needle"));
}
BENCHMARK(BM_StrFind);

void BM_StrFindNoCase(benchmark::State& state) {
  str text = LongText();
  for (auto _ : state) benchmark::DoNotOptimize(text.Find("NEEDLE", str::kNoCase));
}
BENCHMARK(BM_StrFindNoCase);

void BM_StrGetCharSequential(benchmark::State& state) {
  // Two characters take two bytes in UTF-8 and one takes three, so index and byte offset differ
  // from the third character on: the first "l" is character 2 but starts at byte 3.
  str text("h\xC3\xA9llo w\xC3\xB6rld, \xE2\x82\xAC 42 and more text to walk through");
  const int length = text.Length();
  for (auto _ : state) {
    unsigned int sum = 0;
    for (int i = 0; i < length; ++i) sum += text.GetChar(i);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * length);
}
BENCHMARK(BM_StrGetCharSequential);

void BM_StrReplaceAll(benchmark::State& state) {
  str source = LongText();
  for (auto _ : state) {
    // Replace edits in place, so each pass needs a fresh copy; a second pass over the same text
    // would find no "fox". The figure therefore includes the copy.
    str text(source);
    text.Replace("fox", "wolf", str::kAll);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_StrReplaceAll);

// qmStrFormat against snprintf, same format and arguments. snprintf writes
// into a stack buffer; Format also allocates the resulting string.
#define QM_FORMAT_PAIR(name, format, ...)                          \
  void BM_Format_##name(benchmark::State& state) {                 \
    for (auto _ : state) {                                         \
      str s = Format(format, __VA_ARGS__);                         \
      benchmark::DoNotOptimize(s);                                 \
    }                                                              \
  }                                                                \
  BENCHMARK(BM_Format_##name);                                     \
  void BM_Snprintf_##name(benchmark::State& state) {               \
    char buffer[256];                                              \
    for (auto _ : state) {                                         \
      benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, format, __VA_ARGS__)); \
      benchmark::ClobberMemory();                                  \
    }                                                              \
  }                                                                \
  BENCHMARK(BM_Snprintf_##name);

const char* const kName = "background_forest";
// Each line defines and registers two benchmarks, here BM_Format_Int and BM_Snprintf_Int. The
// macro needs at least one argument after the format.
QM_FORMAT_PAIR(Int, "%d", 123456)
QM_FORMAT_PAIR(LogLine, "Loading %s (%d of %d)", kName, 12, 40)
QM_FORMAT_PAIR(Float, "%.2f", 3.14159)
QM_FORMAT_PAIR(Hex, "%08x", 0xBEEFu)
QM_FORMAT_PAIR(Path, "%s/%s.%s", "images", kName, "jpg")
QM_FORMAT_PAIR(Mixed, "[%5d] %-12s = %6.3f", 42, kName, 0.5)

void BM_Format_StrArguments(benchmark::State& state) {
  str folder("images");
  str name(kName);
  for (auto _ : state) {
    // Passes string objects straight to %s, which snprintf cannot take, so there is no twin. The
    // result is the same text as in the Path case.
    str s = Format("%s/%s.jpg", folder, name);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_Format_StrArguments);

}  // namespace

namespace {

// The allocation every formatted result pays, for reference.
void BM_StrFromText(benchmark::State& state) {
  for (auto _ : state) {
    // This is the text the LogLine case produces, so the gap between the two is the formatting
    // itself.
    str s("Loading background_forest (12 of 40)");
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_StrFromText);

}  // namespace
