// Packs a text file into the ZXML container: qm_zxml <input> <output>.
#include <cstdio>
#include <string>

#include "core/files/file.h"
#include "core/files/zxml.h"

// Exits with 2 for wrong usage and 1 when a file can't be read or written. The output is opened
// only after the input is read and packed, so a failed read leaves an existing output alone.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qm_zxml <input> <output>\n");
    return 2;
  }
  std::string text;
  if (!LS50::ReadWholeFile(LS50::str((std::string("::") + argv[1]).c_str()), &text)) {
    std::fprintf(stderr, "qm_zxml: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string packed = LS50::PackZxml(text);
  LS50::TFile out;
  // Write runs only if Open succeeded, and a short write counts as failure.
  if (!out.Open(LS50::str((std::string("::") + argv[2]).c_str()), LS50::kFileWrite) ||
      out.Write(packed.data(), static_cast<int>(packed.size())) != static_cast<int>(packed.size())) {
    std::fprintf(stderr, "qm_zxml: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
