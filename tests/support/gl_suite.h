#pragma once
// A test suite that draws: one hidden OpenGL context of W x H pixels and the
// renderer on it, made before the suite's first test and gone after its last.

#include <gtest/gtest.h>

#include "render/renderer.h"
#include "support/gl_test_context.h"

namespace LS50 {
namespace test {

template <int W, int H>
class TGLSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sContext = new TGLTestContext(W, H);
    ASSERT_TRUE(sContext->IsValid());
    sContext->InitRenderer();
  }
  static void TearDownTestSuite() {
    TRenderer::DestroyInstance();
    delete sContext;
    sContext = nullptr;
  }
  static inline TGLTestContext* sContext = nullptr;
};

}  // namespace test
}  // namespace LS50
