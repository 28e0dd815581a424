// Without libFuzzer (any compiler): runs the target once on each file
// given, or on every file of each folder given, so CI replays the corpora.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
namespace qmfuzz {
int ReachedCount();
}

namespace {
void RunFile(const std::filesystem::path& path, int* count) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  ++*count;
}
}  // namespace

// With --require-reached first, fails unless some input reached the reader.
int main(int argc, char** argv) {
  int count = 0;
  const bool requireReached = argc > 1 && std::string(argv[1]) == "--require-reached";
  for (int i = requireReached ? 2 : 1; i < argc; ++i) {
    const std::filesystem::path path(argv[i]);
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        if (entry.is_regular_file()) RunFile(entry.path(), &count);
    } else {
      RunFile(path, &count);
    }
  }
  const int reached = qmfuzz::ReachedCount();
  std::printf("%s: %d inputs replayed, %d reached the reader\n", argv[0], count, reached);
  if (requireReached && reached == 0) {
    std::fprintf(stderr, "%s: no input reached the reader: the target fuzzes nothing\n", argv[0]);
    return 1;
  }
  return 0;
}
