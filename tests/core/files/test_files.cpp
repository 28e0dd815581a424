/*
 * Tests the virtual file layer: how names with and without prefixes resolve, and how files in
 * folders, memory and buffers read, write and seek. The fixture writes a small tree, scans it into
 * the resource map and registers one memory block. That map is shared static state, so tests that
 * change files behind the layer's back scan again before they expect a new name, and some clear
 * the map first to drop old entries. Most checks go through ReadVirtual, which answers "<closed>"
 * for a name that does not open.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/file.h"
#include "core/services/settings_access.h"
#include "core/files/file_test_folder.h"

using namespace LS50;
using qmtest::ReadVirtual;
using qmtest::TTestFolders;

namespace {

class FileLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    folders.Write("assets/images/BG.png", "bg");
    folders.Write("assets/scripts/main.lua", "lua");
    folders.Write("user/save.txt", "save");
    folders.Write("user/saves/deep.txt", "deep");
    folders.Write("common/c.txt", "common");
    folders.Write("desktop/d.txt", "desktop");
    // The scan comes after the writes because asset names open only once a scan has found them.
    TFile::BuildResourceMap();
    // The length 5 leaves out the terminating NUL of kBlock, so the file reads as "HELLO" exactly.
    TFile::RegisterMemoryFile(str("mem/Block.bin"), kBlock, 5);
  }
  TTestFolders folders;
  // Static storage lets the bytes outlive each fixture object that registers them.
  static constexpr char kBlock[6] = "HELLO";
};

struct TNameCase {
  const char* name;
  const char* contents;
};

TEST_F(FileLayer, EveryPrefixResolvesAndNamesIgnoreCase) {
  // The "::" prefix marks a native path, which is opened without looking in the map.
  const std::string native = "::" + folders.Path("assets/images/BG.png");
  // A backslash works right after "assets" but not in "images\bg.png", and "bg.png" without its
  // folder is not found either.
  const TNameCase cases[] = {
      {"images/bg.png", "bg"},          {"IMAGES/BG.PNG", "bg"},
      {"assets/images/bg.png", "bg"},   {"assets\\images/bg.png", "bg"},
      {"user:save.txt", "save"},        {"USER:Save.TXT", "save"},
      {"user:saves/deep.txt", "deep"},  {"common:c.txt", "common"},
      {"desktop:d.txt", "desktop"},     {native.c_str(), "bg"},
      {"mem/block.bin", "HELLO"},       {"images/none.png", "<closed>"},
      {"images\\bg.png", "<closed>"},   {"bg.png", "<closed>"},
  };
  for (const TNameCase& c : cases) EXPECT_EQ(ReadVirtual(c.name), c.contents) << c.name;
}

TEST_F(FileLayer, AFileThatNoScanFoundDoesNotOpenButItsNativePathDoes) {
  folders.Write("assets/late.txt", "late");
  EXPECT_EQ(ReadVirtual("late.txt"), "<closed>");
  EXPECT_EQ(ReadVirtual(("::" + folders.Path("assets/late.txt")).c_str()), "late");
  TFile::BuildResourceMap();
  EXPECT_EQ(ReadVirtual("late.txt"), "late");
}

TEST_F(FileLayer, NamesThatLeaveTheirFolderAreRefused) {
  // Even "common:a/..", which would end in its own folder, is refused, and so is an absolute path
  // behind a prefix.
  const char* refused[] = {"user:../x.txt",   "user:a/../../x.txt", "common:/etc/passwd", "desktop:..",
                           "user:..\\x.txt",  "assets/../x.txt",    "user:/tmp/x",        "common:a/.."};
  testing::internal::CaptureStderr();
  for (const char* name : refused) {
    EXPECT_EQ(TFile::ResolvePath(str(name), false).ByteLength(), 0) << name;
    TFile file;
    // Write mode is the stricter check here, since opening for writing may otherwise create the
    // missing folders and the file.
    EXPECT_FALSE(file.Open(str(name), kFileWrite)) << name;
  }
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("refused file name user:../x.txt"), std::string::npos) << log;
  // Dots inside a name are fine.
  TFile ok;
  EXPECT_TRUE(ok.Open(str("user:a..b.txt"), kFileWrite));
}

TEST_F(FileLayer, WritingCreatesFoldersPrivateForUserData) {
  // With the umask fixed at 022 a folder made with 0777 comes out as 0755, so the 0700 expected
  // for user data can only come from an explicit mode.
  const mode_t old = umask(022);
  {
    TFile file;
    ASSERT_TRUE(file.Open(str("user:saves/one/game.xml"), kFileWrite));
    file.WriteString(str("<game/>"));
    TFile shared;
    ASSERT_TRUE(shared.Open(str("common:shared/list.txt"), kFileWrite));
  }
  // Both files have been closed by the end of the block, so their contents can be read back
  // natively.
  umask(old);
  EXPECT_EQ(folders.ReadNative("user/saves/one/game.xml"), "<game/>");
  struct stat info;
  ASSERT_EQ(stat(folders.Path("user/saves/one").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(folders.Path("common/shared").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  // No scan runs between the write and this read: a file the layer wrote itself opens at once, in
  // any case.
  EXPECT_EQ(ReadVirtual("USER:SAVES/ONE/GAME.XML"), "<game/>");
}

TEST_F(FileLayer, DeleteRemovesOnlyUserFilesAndForgetsMemoryFiles) {
  EXPECT_FALSE(TFile::Delete(str("images/bg.png")));
  EXPECT_FALSE(TFile::Delete(str("common:c.txt")));
  // The path would lead to the existing save.txt, yet the ".." alone is enough to refuse it.
  EXPECT_FALSE(TFile::Delete(str("user:saves/../save.txt")));
  EXPECT_TRUE(TFile::Delete(str("mem/block.bin")));
  EXPECT_FALSE(TFile::Exists(str("mem/block.bin")));
  EXPECT_TRUE(TFile::Delete(str("user:save.txt")));
  EXPECT_FALSE(TFile::Exists(str("user:save.txt")));
  // ReadNative gives an empty string for a file that cannot be opened, so this shows the file is
  // gone from disk.
  EXPECT_EQ(folders.ReadNative("user/save.txt"), "");
}

TEST_F(FileLayer, IgnoredNamesAreHiddenForReadingOnly) {
  // With true, a list without "-*" is refused. In the next list the names before "-*" are not
  // ignored, as a.txt shows, while those after it are; spaces, tabs and line ends all separate
  // names.
  EXPECT_FALSE(TFile::SetIgnoredFiles("user:other.txt", true));
  EXPECT_TRUE(TFile::SetIgnoredFiles("a.txt b.txt\n-*\tuser:other.txt\r\nUSER:GONE.TXT", true));
  EXPECT_TRUE(TFile::IsNotIgnored(str("a.txt")));
  EXPECT_FALSE(TFile::IsNotIgnored(str("user:gone.txt")));
  folders.Write("user/gone.txt", "gone");
  TFile::ClearResourceMap();
  TFile::BuildResourceMap();  // the scan skips it
  EXPECT_FALSE(TFile::Exists(str("user:gone.txt")));
  TFile file;
  EXPECT_FALSE(file.Open(str("user:gone.txt"), kFileRead));
  // The same ignored name still opens for writing, so a program can create a file that it cannot
  // then read.
  EXPECT_TRUE(file.Open(str("user:gone.txt"), kFileWrite));
  TFile::SetIgnoredFiles("user:gone.txt", false);
  EXPECT_TRUE(TFile::Exists(str("user:gone.txt")));
}

TEST_F(FileLayer, FindNextFileWalksOneFolderOrAllBelowIt) {
  auto walk = [](const char* prefix, bool descend) {
    std::string all;
    // The name starts empty and goes back in unchanged on each turn; it is all that the loop
    // carries from one call to the next.
    str name;
    while (TFile::FindNextFile(str(prefix), name, descend)) all += std::string(name.c_str()) + ";";
    return all;
  };
  EXPECT_EQ(walk("user:", false), "user:save.txt;");
  EXPECT_EQ(walk("USER:", true), "user:save.txt;user:saves/deep.txt;");
  // Found names come back in lower case, although the file on disk is BG.png.
  EXPECT_EQ(walk("images/", false), "images/bg.png;");
}

TEST_F(FileLayer, ForgottenReplacedAndClearedNamesNeverAnswerTheirOldPlace) {
  static const char kOther[4] = "NEW";
  // At over 300 characters the name checks that case folding and lookup do not depend on a short
  // fixed length.
  const std::string longName = "mem/" + std::string(300, 'L') + ".bin";
  TFile::RegisterMemoryFile(str(longName.c_str()), kOther, 3);
  TFile::RegisterMemoryFile(str("mem/a.bin"), kOther, 3);
  EXPECT_EQ(ReadVirtual(("MEM/" + std::string(300, 'l') + ".BIN").c_str()), "NEW");
  // Registering null with length 0 forgets the name, here through a different spelling than the
  // one it was registered under.
  TFile::RegisterMemoryFile(str("MEM/BLOCK.BIN"), nullptr, 0);
  EXPECT_EQ(ReadVirtual("mem/block.bin"), "<closed>");
  TFile::RegisterMemoryFile(str("mem/block.bin"), kOther, 3);
  EXPECT_EQ(ReadVirtual("Mem/Block.bin"), "NEW");
  str name;
  std::string walked;
  while (TFile::FindNextFile(str("mem/"), name, false)) walked += std::string(name.c_str(), 6) + ";";
  // Six characters are "mem/" and two more, which cuts the long name to "mem/ll". The block shows
  // up once, although it was forgotten and registered again.
  EXPECT_EQ(walked, "mem/a.;mem/bl;mem/ll;");
  TFile::ClearResourceMap();
  EXPECT_EQ(ReadVirtual("mem/block.bin"), "<closed>");
  EXPECT_EQ(ReadVirtual("images/bg.png"), "<closed>");
  TFile::BuildResourceMap();
  EXPECT_EQ(ReadVirtual("IMAGES/bg.png"), "bg");
}

// Every map build offers the program's own arrow image under "__systemcursor__.png", unless a file of that
// name is found; it is never written to a folder.
TEST_F(FileLayer, TheBuiltInCursorImageIsInTheMapUntilAFileTakesItsName) {
  EXPECT_EQ(ReadVirtual("__systemcursor__.png").compare(0, 4, "\x89PNG"), 0);
  EXPECT_FALSE(std::filesystem::exists(folders.Path("user/__systemcursor__.png")));
  TFile::ClearResourceMap();
  folders.Write("assets/__systemcursor__.png", "own");
  TFile::BuildResourceMap();
  EXPECT_EQ(ReadVirtual("__systemcursor__.png"), "own");
}

TEST_F(FileLayer, ActiveXModeScansOnlyTheAssetsButUserNamesStillResolve) {
  TFile::ClearResourceMap();
  // The reader answers "1" for "activex" alone and hands back the fallback for other keys. It is
  // needed only during the build and is removed right after, so later tests do not see it.
  SetSettingReader([](str key, str fallback) { return key == str("activex") ? str("1") : fallback; });
  TFile::BuildResourceMap();
  SetSettingReader(nullptr);
  str name;
  // The map holds no user names now, so the read below succeeds only because the prefix leads to
  // the folder directly.
  EXPECT_FALSE(TFile::FindNextFile(str("user:"), name, true));
  EXPECT_EQ(ReadVirtual("user:save.txt"), "save");
  EXPECT_EQ(ReadVirtual("images/bg.png"), "bg");
}

TEST(MemoryAndBufferFiles, SeekReadAndUngetStayInsideTheBlock) {
  static const char block[] = "0123456789";
  TFile::RegisterMemoryFile(str("block"), block, 10);
  TFile buffer;
  ASSERT_TRUE(buffer.Open(str("buffer:"), kFileWrite));
  for (int i = 0; i < 100; ++i) buffer.Write(block, 10);  // grows by doubling
  EXPECT_EQ(buffer.Size(), 1000);
  buffer.Seek(0, kSeekStart);

  TFile memory;
  ASSERT_TRUE(memory.Open(str("block"), kFileRead));
  // Both files consist of repeated "0123456789", so the same checks fit a size of 10 and one of
  // 1000.
  for (TFile* file : {&memory, &buffer}) {
    const int size = file->Size();
    char bytes[16] = {};
    file->Seek(-3, kSeekEnd);
    EXPECT_EQ(file->Read(bytes, 8), 3);  // past the end: the shorter count
    EXPECT_STREQ(bytes, "789");
    EXPECT_TRUE(file->Eof());
    file->Seek(0, kSeekStart);
    file->Unget();  // before the start lands at the end
    EXPECT_EQ(file->Tell(), size);
    // A target before the start goes to the end and is not clamped to 0.
    file->Seek(-20, kSeekStart);
    EXPECT_EQ(file->Tell(), size);
    file->Seek(2, kSeekStart);
    EXPECT_EQ(FileGetc(file), '2');
    file->Unget();
    EXPECT_EQ(FileGetc(file), '2');
  }
  TFile refused;
  EXPECT_FALSE(refused.Open(str("block"), kFileWrite));
  // This test has no fixture to clear the shared map, so it takes its own name out again.
  TFile::RegisterMemoryFile(str("block"), nullptr, 0);
  EXPECT_FALSE(TFile::Exists(str("block")));
}

// Sizes and positions past 2 and 4 GiB (a sparse file) are kept whole; a
// whole-file read is refused past its bound, with the size.
TEST_F(FileLayer, FilesOf2GiBAndMoreKeepTheirSizeAndPositions) {
  // The size needs more than 32 bits: cut to 32 it would read as 1 GiB + 7.
  const int64_t size = (5ll << 30) + 7;
  const std::string path = folders.Path("user/big.dat");
  {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "x";
  }
  // Growing the file to size - 3 leaves a hole that takes almost no disk space, and the three
  // appended bytes bring it to exactly size.
  std::filesystem::resize_file(path, uint64_t(size) - 3);
  std::ofstream(path, std::ios::binary | std::ios::app) << "end";
  TFile file;
  ASSERT_TRUE(file.Open(str("user:big.dat"), kFileRead));
  EXPECT_EQ(size, file.Size());
  file.Seek(-3, kSeekEnd);
  EXPECT_EQ(size - 3, file.Tell());
  char bytes[4] = {};
  EXPECT_EQ(3, file.Read(bytes, 3));
  EXPECT_STREQ("end", bytes);
  // Cut to 32 bits this position would be 1, so a narrowed offset cannot pass the check.
  file.Seek((4ll << 30) + 1, kSeekStart);
  EXPECT_EQ((4ll << 30) + 1, FileTell(&file));
  // The old text shows that a refused read empties the string instead of leaving it as it was.
  std::string contents = "old";
  int64_t seen = 0;
  EXPECT_EQ(TWholeFile::kTooLarge, ReadWholeFile(str("user:big.dat"), 1 << 20, &contents, &seen));
  EXPECT_EQ(size, seen);
  EXPECT_EQ("", contents);
  EXPECT_FALSE(ReadWholeFile(str("user:big.dat"), &contents));
  // The bound is inclusive: the four bytes of "save" fit a bound of 4 and are refused at 3.
  EXPECT_EQ(TWholeFile::kRead, ReadWholeFile(str("user:save.txt"), 4, &contents));
  EXPECT_EQ("save", contents);
  EXPECT_EQ(TWholeFile::kTooLarge, ReadWholeFile(str("user:save.txt"), 3, &contents));
  EXPECT_EQ(TWholeFile::kNotOpened, ReadWholeFile(str("user:none.txt"), 3, &contents));
}

TEST(FileFunctions, NullAndClosedHandlesAnswerSafely) {
  EXPECT_EQ(FileOpen("no/such/file", kFileRead), nullptr);
  EXPECT_EQ(FileTell(nullptr), -1);
  EXPECT_EQ(FileGetc(nullptr), -1);
  EXPECT_TRUE(FileEof(nullptr));
  EXPECT_TRUE(FileError(nullptr));
  EXPECT_EQ(FileRead(nullptr, nullptr, 4), 0);
  FileClose(nullptr);
  TFile closed;
  EXPECT_EQ(closed.Tell(), -1);
  EXPECT_EQ(closed.Size(), 0);
  EXPECT_EQ(closed.GetBuffer(), nullptr);
  TFile* buffer = FileOpen("buffer:", kFileWrite);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(FileWrite(buffer, "ab", 2), 2);
  // Writing leaves the position behind the last byte, so reading needs a seek back first.
  FileSeek(buffer, 0, kSeekStart);
  EXPECT_EQ(FileGetc(buffer), 'a');
  EXPECT_EQ(FileGetc(buffer), 'b');
  EXPECT_EQ(FileGetc(buffer), -1);
  FileClose(buffer);
}

}  // namespace
