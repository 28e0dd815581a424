#pragma once
// Helpers shared by the Lua host tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/files/file.h"

namespace qmtest {

// A script file of the assets; gone with the object.
class TScratchFile {
public:
  // Scripts load from the assets only: the file is one of the resource
  // map, held in memory.
  TScratchFile(const std::string& name, const std::string& text) : mName("qm_lua_" + name), mText(text) {
    LS50::CheckMutexes();
    LS50::TFile::RegisterMemoryFile(mName.c_str(), mText.data(), static_cast<unsigned>(mText.size()));
  }
  ~TScratchFile() { LS50::TFile::RegisterMemoryFile(mName.c_str(), nullptr, 0); }
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;
  // The name the engine's file layer knows it by.
  const std::string& Name() const { return mName; }

private:
  std::string mName;
  std::string mText;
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
