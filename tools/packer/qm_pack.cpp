// Makes a ".qmp" pack: qm_pack <output.qmp> <source folder> <name>...
// Each name is a path below the source folder and is stored as given, so
// the game finds it under that name.
#include <cstdio>
#include <string>
#include <vector>

#include "core/files/file.h"
#include "core/files/pack.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: qm_pack <output.qmp> <source folder> <name>...\n");
    return 2;
  }
  std::vector<LS50::TPackMember> members;
  for (int i = 3; i < argc; ++i) {
    LS50::TPackMember member;
    member.name = argv[i];
    const std::string source = std::string("::") + argv[2] + "/" + argv[i];
    if (!LS50::ReadWholeFile(LS50::str(source.c_str()), &member.data)) {
      std::fprintf(stderr, "qm_pack: cannot read %s\n", source.c_str() + 2);
      return 1;
    }
    members.push_back(std::move(member));
  }
  if (!LS50::WritePack(LS50::str((std::string("::") + argv[1]).c_str()), members)) {
    std::fprintf(stderr, "qm_pack: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
