// The file layer's hot paths: resolving names through the resource map, and
// reading many small files from a pack against the same files loose.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/file.h"
#include "core/files/pack.h"

namespace {

// A scratch assets folder with the same small files loose (in "loose/") and
// packed (in "packed.qmp", under "packed/").
struct TBenchFolder {
  // Writes every body twice, loose and as a pack member, so both read benchmarks see identical
  // bytes. The files and the pack must exist before BuildResourceMap runs, or the map would be
  // built without them.
  explicit TBenchFolder(int files) {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/qmbenchXXXXXX";
    root = mkdtemp(pattern);
    std::filesystem::create_directories(root + "/assets/loose");
    std::vector<LS50::TPackMember> members;
    for (int i = 0; i < files; ++i) {
      const std::string name = "file" + std::to_string(i) + ".txt";
      // Sizes run from 200 to 499 bytes and then repeat: file 27 holds 227 letters b, file 310
      // holds 210 letters y.
      const std::string body(200 + i % 300, static_cast<char>('a' + i % 26));
      std::ofstream(root + "/assets/loose/" + name, std::ios::binary) << body;
      members.push_back({"packed/" + name, body});
    }
    LS50::WritePack(LS50::str(("::" + root + "/assets/packed.qmp").c_str()), members);
    LS50::TFile::ClearResourceMap();
    LS50::TFile::SetAssetsFolder(LS50::str((root + "/assets").c_str()));
    LS50::TFile::BuildResourceMap();
  }
  // Drops the map and restores the default assets folder before deleting the files, so later
  // benchmarks do not resolve names into a removed folder.
  ~TBenchFolder() {
    LS50::TFile::ClearResourceMap();
    LS50::TFile::SetAssetsFolder(LS50::str("assets"));
    std::filesystem::remove_all(root);
  }
  std::string root;
};

// Starts from an empty map, so its size is set by the argument, and clears it again at the end to
// keep these names out of other benchmarks.
void BM_ResolveNames(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  LS50::TFile::ClearResourceMap();
  static const char block[] = "x";
  std::vector<LS50::str> names;
  for (int i = 0; i < count; ++i) {
    // Registered names fill the map the way a scan does; lookups use capitals.
    LS50::TFile::RegisterMemoryFile(LS50::str(("images/scene" + std::to_string(i) + "/bg.png").c_str()), block, 1);
    names.push_back(LS50::str(("Images/Scene" + std::to_string(i) + "/BG.png").c_str()));
  }
  for (auto _ : state) {
    for (const LS50::str& name : names) benchmark::DoNotOptimize(LS50::TFile::ResolvePath(name, true));
  }
  state.SetItemsProcessed(state.iterations() * count);
  LS50::TFile::ClearResourceMap();
}
BENCHMARK(BM_ResolveNames)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Needs a live TBenchFolder whose file count is at least count. The names are built before the
// timed loop, which leaves opening, reading and closing in the measurement.
void ReadAll(const char* folder, int count, benchmark::State& state) {
  std::vector<LS50::str> names;
  for (int i = 0; i < count; ++i) names.push_back(LS50::str((std::string(folder) + "/file" + std::to_string(i) + ".txt").c_str()));
  // Large enough for a whole file in one read, as the longest body is 499 bytes.
  char buffer[1024];
  for (auto _ : state) {
    long total = 0;
    for (const LS50::str& name : names) {
      LS50::TFile file;
      if (file.Open(name, LS50::kFileRead)) total += file.Read(buffer, file.Size());
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// The folder is built before timing starts and removed after it ends. For 500 files the bodies add
// up to 164750 bytes per iteration.
void BM_ReadSmallFilesFromPack(benchmark::State& state) {
  TBenchFolder folder(static_cast<int>(state.range(0)));
  ReadAll("packed", static_cast<int>(state.range(0)), state);
}
BENCHMARK(BM_ReadSmallFilesFromPack)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ReadSmallFilesLoose(benchmark::State& state) {
  TBenchFolder folder(static_cast<int>(state.range(0)));
  ReadAll("loose", static_cast<int>(state.range(0)), state);
}
BENCHMARK(BM_ReadSmallFilesLoose)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
