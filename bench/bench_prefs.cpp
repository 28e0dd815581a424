// Preferences reads: the current player's cached options against global
// values read and deciphered from the file every time, and a committed
// write.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/files/file.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"

namespace {

using LS50::TPrefsDB;

// Builds a preferences database in a scratch folder, then times a current-user read, a global read
// of the same key, and a committed write. Each benchmark makes its own instance before its loop,
// so setup is not timed and no run sees another's values. The key and folders are set before the
// database is created.
struct TPrefsBench {
  TPrefsBench() {
    char pattern[] = "/tmp/qmprefsbenchXXXXXX";
    root = mkdtemp(pattern);
    LS50::TPlatform::SetSetting("encryptionkey", "bench-key");
    LS50::TFile::SetFileFolders(LS50::str(root.c_str()), LS50::str(root.c_str()), LS50::str(root.c_str()));
    LS50::TFile::ClearResourceMap();  // forgets where "user:" names led before
    db = new TPrefsDB(true);
    db->AddUser(false);
    // Each key is stored for user 0 and globally, so both read benchmarks fetch the same text.
    for (int i = 0; i < 50; ++i) {
      const LS50::str key = LS50::str::Printf("option%d", i);
      db->SetStr(key, "some option value", 0, false);
      db->SetStr(key, "some option value", TPrefsDB::kGlobal, false);
    }
    db->SetInt("curuser", 0, TPrefsDB::kGlobal, true);
  }
  ~TPrefsBench() {
    // The database goes first, while its folder still exists.
    delete db;
    std::filesystem::remove_all(root);
  }
  std::string root;
  TPrefsDB* db;
};

void BM_PrefsCurrentUserCached(benchmark::State& state) {
  TPrefsBench bench;
  for (auto _ : state) benchmark::DoNotOptimize(bench.db->GetStr("option7", "", TPrefsDB::kCurrentUser));
}
BENCHMARK(BM_PrefsCurrentUserCached);

void BM_PrefsGlobalFromStorage(benchmark::State& state) {
  TPrefsBench bench;
  for (auto _ : state) benchmark::DoNotOptimize(bench.db->GetStr("option7", "", TPrefsDB::kGlobal));
}
BENCHMARK(BM_PrefsGlobalFromStorage);

void BM_PrefsCommittedWrite(benchmark::State& state) {
  TPrefsBench bench;
  int n = 0;
  // The value grows on every pass, so no write repeats the one before.
  for (auto _ : state) bench.db->SetInt("counter", ++n, TPrefsDB::kCurrentUser, true);
}
BENCHMARK(BM_PrefsCommittedWrite);

}  // namespace
