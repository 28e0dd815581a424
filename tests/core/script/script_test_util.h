#pragma once
// Helpers shared by the Lua host tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace qmtest {

// A script file in the test's scratch folder; removed with the object.
class TScratchFile {
public:
  TScratchFile(const std::string& name, const std::string& text)
      : mPath(::testing::TempDir() + "qm_lua_" + name) {
    std::ofstream(mPath, std::ios::binary) << text;
  }
  ~TScratchFile() { std::remove(mPath.c_str()); }
  const std::string& Path() const { return mPath; }
  // The name the engine's file layer knows it by.
  std::string Name() const { return "::" + mPath; }

private:
  std::string mPath;
};

// Counts objects alive on native stacks of waiting scripts.
struct TProbe {
  static int sAlive;
  static int sDestroyed;
  TProbe() { ++sAlive; }
  ~TProbe() {
    --sAlive;
    ++sDestroyed;
  }
  static void Reset() { sAlive = sDestroyed = 0; }
};

} // namespace qmtest
