/*
 * Tests pack files, whose members appear in the resource map beside loose files. MakePack produces
 * the bytes of a pack, a test writes them, whole or damaged, into a folder of the scratch tree,
 * and BuildResourceMap then mounts what it finds below the assets. From there members are read by
 * plain names through the same TFile calls as other files. The last test skips the scan and mounts
 * and unmounts by hand on a map of its own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file.h"
#include "core/files/pack.h"
#include "core/files/file_test_folder.h"

using namespace LS50;
using qmtest::ReadVirtual;
using qmtest::TTestFolders;

namespace {

// Writes a real pack to a temporary native file, reads it back as a string and removes it, so
// callers can store the bytes under another name or cut them first.
std::string MakePack(const std::vector<TPackMember>& members) {
  // One file per process: ctest runs the cases of this file side by side.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("qm_pack_test." + std::to_string(getpid()) + ".tmp")).string();
  EXPECT_TRUE(WritePack(str(("::" + path).c_str()), members));
  std::string bytes = qmtest::ReadVirtual(("::" + path).c_str());
  std::filesystem::remove(path);
  return bytes;
}

class Packs : public ::testing::Test {
 protected:
  // The map is not built here: each test puts its packs in place first and then scans.
  TTestFolders folders;
};

TEST_F(Packs, TheFixturePackOpensWithNamesInAnyCase) {
  std::filesystem::copy_file(QM_FIXTURE_PACK, folders.Path("assets/fixture.qmp"));
  TFile::BuildResourceMap();
  const char* names[] = {"images/bg.txt", "Images/BG.txt", "IMAGES/BG.TXT", "assets/images/bg.txt"};
  for (const char* name : names) EXPECT_EQ(ReadVirtual(name), "packed bg") << name;
  EXPECT_EQ(ReadVirtual("scripts/start.lua"), "print(\"from the pack\")\n");
  // A member resolves to a name that starts with '@' instead of a native path.
  EXPECT_EQ(TFile::ResolvePath(str("images/bg.txt"), true).c_str()[0], '@');
}

TEST_F(Packs, LooseFilesBeatMembersWhereverThePackLies) {
  // By name main.qmp sorts after a.txt and before sub, so the loose files that must win lie on
  // both sides of it.
  const std::string pack = MakePack({{"a.txt", "pack a"}, {"sub/b.txt", "pack b"}, {"only.txt", "pack only"}});
  folders.Write("assets/main.qmp", pack);
  folders.Write("assets/a.txt", "loose a");
  folders.Write("assets/sub/b.txt", "loose b");
  // A pack in a sub-folder is mounted where it lies.
  folders.Write("assets/zz/late.qmp", MakePack({{"a.txt", "late a"}, {"late.txt", "late"}}));
  TFile::BuildResourceMap();
  EXPECT_EQ(ReadVirtual("a.txt"), "loose a");
  EXPECT_EQ(ReadVirtual("sub/b.txt"), "loose b");
  EXPECT_EQ(ReadVirtual("only.txt"), "pack only");
  // The member opens without "zz/" in front: its name does not depend on the folder of its pack.
  EXPECT_EQ(ReadVirtual("late.txt"), "late");
}

TEST_F(Packs, PacksInThePlayersFoldersAreNotMounted) {
  folders.Write("assets/main.qmp", MakePack({{"only.txt", "pack only"}}));
  // The second only.txt would compete with the asset pack's member if this pack were mounted, so
  // the first check below covers that too.
  folders.Write("user/extra.qmp", MakePack({{"extra.txt", "extra"}, {"only.txt", "user only"}}));
  folders.Write("user/sub/deep.qmp", MakePack({{"deep.txt", "deep"}}));
  folders.Write("common/shared.qmp", MakePack({{"shared.txt", "shared"}}));
  TFile::BuildResourceMap();
  EXPECT_EQ(ReadVirtual("only.txt"), "pack only");
  for (const char* name : {"extra.txt", "deep.txt", "shared.txt"}) EXPECT_EQ(ReadVirtual(name), "<closed>") << name;
  // The pack files themselves stay the player's files.
  EXPECT_TRUE(TFile::Exists(str("user:extra.qmp")));
}

TEST_F(Packs, OfTwoPacksTheOneSortedLaterWins) {
  folders.Write("assets/a.qmp", MakePack({{"x.txt", "from a"}}));
  // The name need not end in .qmp to be mounted. The file sorted last is no pack, and it must not
  // disturb the two before it.
  folders.Write("assets/b.qmp.bak", MakePack({{"x.txt", "from b"}}));
  folders.Write("assets/c.qmp", "not a pack at all");
  TFile::BuildResourceMap();
  EXPECT_EQ(ReadVirtual("x.txt"), "from b");
}

TEST_F(Packs, ADamagedPackMountsNothingAndSaysSo) {
  const std::string whole = MakePack({{"one.txt", "1111"}, {"two.txt", "2222"}});
  struct TCase {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"cut in the directory", whole.substr(0, 20)},
      {"cut in a body", whole.substr(0, whole.size() - 2)},
      {"count beyond the directory", std::string("QMPK\x05\0\0\0", 8) + whole.substr(8)},
      {"empty", ""},
      {"random bytes", std::string("\x93\x11zq\0\xff\x42\x07 not a pack at all", 24)},
  };
  for (const TCase& c : cases) {
    // Each round reuses the name bad.qmp, so what is known of the previous one is dropped before
    // the new bytes are written.
    TFile::ClearResourceMap();
    folders.Write("assets/bad.qmp", c.bytes);
    testing::internal::CaptureStderr();
    TFile::BuildResourceMap();
    const std::string log = testing::internal::GetCapturedStderr();
    // One line that names the pack, also when the map is built again.
    const size_t line = log.find("bad.qmp ");
    EXPECT_NE(line, std::string::npos) << c.label << ": " << log;
    EXPECT_NE(log.find("nothing of it is mounted"), std::string::npos) << c.label << ": " << log;
    testing::internal::CaptureStderr();
    // This second build runs without clearing the map, and the same damage must not be reported
    // again.
    TFile::BuildResourceMap();
    EXPECT_EQ("", testing::internal::GetCapturedStderr()) << c.label;
    EXPECT_FALSE(TFile::Exists(str("one.txt"))) << c.label;
  }
}

TEST_F(Packs, MembersReadSeekAndUngetInsideTheirOwnBytes) {
  // The neighbours hold other letters, so a read that strays over either edge of m.txt would show
  // an x or a y.
  folders.Write("assets/m.qmp", MakePack({{"before", "xx"}, {"m.txt", "0123456789"}, {"after", "yy"}}));
  TFile::BuildResourceMap();
  TFile file;
  ASSERT_TRUE(file.Open(str("m.txt"), kFileRead));
  EXPECT_EQ(file.Size(), 10);
  char bytes[16] = {};
  EXPECT_EQ(file.Read(bytes, 10), 10);
  EXPECT_FALSE(file.Eof());  // exactly to the end
  file.Seek(7, kSeekStart);
  EXPECT_EQ(file.Read(bytes, 8), 3);  // past the end: the shorter count
  EXPECT_EQ(std::string(bytes, 3), "789");
  // Eof turns true only when a read asks for more than is left: ten of ten bytes kept it false,
  // eight from position 7 set it.
  EXPECT_TRUE(file.Eof());
  file.Seek(-4, kSeekStart);
  EXPECT_EQ(file.Tell(), 10);
  file.Seek(3, kSeekStart);
  EXPECT_EQ(FileGetc(&file), '3');
  file.Unget();
  EXPECT_EQ(FileGetc(&file), '3');
  TFile writer;
  // Despite its name this file is opened for reading, and the write below must therefore take
  // nothing.
  EXPECT_TRUE(writer.Open(str("m.txt"), kFileRead));
  EXPECT_EQ(writer.Write("zz", 2), 0);
  EXPECT_FALSE(TFile::Delete(str("m.txt")));
}

// Members larger than a read-ahead window, read at once by two files in
// small and large pieces, each keep their own bytes.
TEST_F(Packs, TwoOpenMembersReadInPiecesOfEverySize) {
  std::string a(10000, ' '), b(7000, ' ');
  // Lower case letters repeat every 23 bytes and upper case ones every 19, so a byte from the
  // wrong member or a shifted offset shows as a mismatch.
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<char>('a' + i % 23);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>('A' + i % 19);
  folders.Write("assets/big.qmp", MakePack({{"a.bin", a}, {"b.bin", b}}));
  TFile::BuildResourceMap();
  TFile fa, fb;
  ASSERT_TRUE(fa.Open(str("a.bin"), kFileRead));
  ASSERT_TRUE(fb.Open(str("b.bin"), kFileRead));
  std::string ra, rb;
  // The running total is 1, 4, 5004, 5006, 9103, 9803, 19802, so b.bin ends within the fifth piece
  // and a.bin within the seventh, which yields only 197 bytes. The largest piece still fits the
  // buffer of 10000.
  const int pieces[] = {1, 3, 5000, 2, 4097, 700, 9999};
  for (size_t k = 0; ra.size() < a.size() || rb.size() < b.size(); ++k) {
    char buffer[10000];
    const int n = pieces[k % (sizeof pieces / sizeof *pieces)];
    // A read at the end returns 0 and appends nothing, so the shorter member can stay in the loop
    // until the longer one is done.
    ra.append(buffer, static_cast<size_t>(fa.Read(buffer, n)));
    rb.append(buffer, static_cast<size_t>(fb.Read(buffer, n)));
  }
  EXPECT_EQ(ra, a);
  EXPECT_EQ(rb, b);
  fa.Seek(9000, kSeekStart);
  EXPECT_EQ(FileGetc(&fa), a[9000]);
  // Going back from 9001 to 5 checks that data read ahead near the end is not served for the
  // start.
  fa.Seek(5, kSeekStart);
  EXPECT_EQ(FileGetc(&fa), a[5]);
}

}  // namespace

// A program that mounts pack after pack (the pack fuzzer) forgets each
// before the next: more mounts than the process may hold descriptors, and
// every member still reads.
TEST_F(Packs, UnmountingAllKeepsNoDescriptorAndForgetsThePacks) {
  // The user folder is not scanned for packs, so the only mounts are those made by the loop.
  folders.Write("user/one.qmp", MakePack({{"m.txt", "member"}}));
  for (int i = 0; i < 3000; ++i) {
    TResourceMap map;
    ASSERT_TRUE(TFlatFile::MountPack(map, str(("::" + folders.Path("user/one.qmp")).c_str())));
    // The map value is the member's resolved place, which TFlatFile opens directly without a
    // lookup by name.
    TFlatFile member;
    ASSERT_TRUE(member.Open(str(map["m.txt"].c_str()), kFileRead)) << i;
    char bytes[8] = {};
    ASSERT_EQ(member.Read(bytes, 8), 6);
    // Closing comes before unmounting, so no open file refers to a pack that is being dropped.
    member.Close();
    TFlatFile::UnmountAll();
  }
  EXPECT_EQ(TFlatFile::GetPackCount(), 0);
}
