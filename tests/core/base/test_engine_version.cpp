/*
 * Pins the engine's name exactly; the version must merely be non-empty.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/engine_version.h"

TEST(EngineVersion, NamesTheEngine) {
  EXPECT_STREQ(LS50::kEngineName, "Larkspin");
  EXPECT_GT(std::strlen(LS50::EngineVersion()), 0u);
}
