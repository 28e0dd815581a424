#pragma once
// Where a test program finds the build and the checkout: worked out when it
// runs instead of compiled in, so that no test object depends on where the
// checkout lies and a compiler cache serves every clone. Included into every
// test source by the build (through the tests' precompiled header); the
// macros keep the names tests use.

namespace qmtest {

// Texts that live as long as the program, as the string literals they
// replace did.
// The build folder: the parent of the bin/ folder the test program is in.
const char* BinaryDir();
// A path below the build folder.
const char* BinaryPath(const char* relative);
// A path below the checkout (from the build's CMake cache).
const char* SourcePath(const char* relative);
// The test program's own folder below the checkout ("tests/game"): made for
// each program by the build (no macro, so that every program can share one
// precompiled header).
const char* SourceSubdir();

}  // namespace qmtest

#define QM_BINARY_DIR (::qmtest::BinaryDir())
#define QM_ASSETS_DIR (::qmtest::BinaryPath("bin/assets"))
#define QM_TEST_SOURCE_DIR (::qmtest::SourcePath(::qmtest::SourceSubdir()))
#define QM_MOVIE_FIXTURES (::qmtest::BinaryPath("fixtures/movies"))
#define QM_IMAGE_FIXTURES (::qmtest::BinaryPath("fixtures/images"))
#define QM_MODEL_FIXTURES (::qmtest::BinaryPath("tests/model3d/fixtures"))
#define QM_FIXTURE_PACK (::qmtest::BinaryPath("tests/core/files/fixture.qmp"))
