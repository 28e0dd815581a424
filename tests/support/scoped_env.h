#pragma once
// An environment variable set (or removed) for one test's scope and put back
// as it was however the test ends, an assertion's early return included.

#include <cstdlib>
#include <string>

class TScopedEnv {
 public:
  // value null: the variable is removed for the scope.
  TScopedEnv(const char* name, const char* value) : mName(name) {
    const char* before = std::getenv(name);
    mHad = before != nullptr;
    if (mHad) mBefore = before;
    Set(value);
  }
  ~TScopedEnv() { Set(mHad ? mBefore.c_str() : nullptr); }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

  void Set(const char* value) {
    if (value)
      setenv(mName.c_str(), value, 1);
    else
      unsetenv(mName.c_str());
  }

 private:
  std::string mName, mBefore;
  bool mHad = false;
};
