/*
 * Builds a small folder by hand and checks that walking it yields each entry once, with folders
 * only on request, and that a missing folder simply yields nothing.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/files/directory.h"

using namespace LS50;

TEST(Directory, ListsEntriesSkippingDotsAndOptionallyFolders) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("qm_dir_test_" + std::to_string(getpid()));
  // The process id keeps parallel runs apart; a folder left by an earlier process with the same id
  // is cleared first.
  fs::remove_all(root);
  fs::create_directories(root / "sub");
  std::ofstream(root / "a.txt") << "x";
  std::ofstream(root / ".hidden") << "x";

  struct Case { bool wantFolders; std::set<std::string> expected; };
  for (const Case& c : {Case{false, {"a.txt", ".hidden"}}, Case{true, {"a.txt", ".hidden", "sub/"}}}) {
    TDirectory dir(str(root.c_str()));
    std::set<std::string> seen;
    str name;
    bool folder = false;
    // A null flag pointer leaves folders out of the walk.
    while (dir.GetNextEntry(name, c.wantFolders ? &folder : nullptr))
      seen.insert(std::string(name.c_str()) + (folder ? "/" : ""));
    EXPECT_EQ(seen, c.expected);
    EXPECT_FALSE(dir.GetNextEntry(name, nullptr));
  }
  fs::remove_all(root);

  TDirectory missing(str((root / "nope").c_str()));
  str name;
  EXPECT_FALSE(missing.GetNextEntry(name, nullptr));
}
