/*
 * Supplies the video tests with movie files, altered copies of them and the colours to expect at
 * given pixels. Fixtures are found under the folder set by QM_MOVIE_FIXTURES, and a leading "::"
 * turns such a path into the name a decoder or window opens. Altered files are built in memory and
 * written to a folder from MakeTempDir, which the caller hands back to RemoveTempDir.
 */
#include "video_test_util.h"

#include <ogg/ogg.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tone_encoder.h"

namespace videotest {

std::string FixturePath(const std::string& name) { return std::string(QM_MOVIE_FIXTURES) + "/" + name; }
std::string Fixture(const std::string& name) { return "::" + FixturePath(name); }

std::string MakeTempDir() {
  char pattern[] = "/tmp/qm_video_XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir ? dir : "/tmp";
}

void RemoveTempDir(const std::string& dir) {
  std::error_code ignored;
  // MakeTempDir falls back to plain "/tmp" when no folder could be made; the prefix test keeps
  // that shared folder from being deleted.
  if (dir.rfind("/tmp/qm_video_", 0) == 0) std::filesystem::remove_all(dir, ignored);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteZeroRateCopy(const std::string& source, const std::string& path) {
  std::string bytes = ReadBytes(source);
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, long(bytes.size()));
  std::memcpy(buffer, bytes.data(), bytes.size());
  ogg_sync_wrote(&sync, long(bytes.size()));
  ogg_page page;
  bool done = false;
  // Only a file that starts with a Theora identification page is changed. Otherwise nothing is
  // written and the result is false.
  if (ogg_sync_pageout(&sync, &page) == 1 && page.body_len > 30 && std::memcmp(page.body, "\x80theora", 7) == 0) {
    // Identification header: 7 bytes of magic, 3 of version, 2+2 frame size
    // in macro blocks, 3+3 picture size, 1+1 offset, then 4 of numerator and
    // 4 of denominator.
    std::memset(page.body + 26, 0, 4);
    // The page checksum covers the body too; without a new one a reader would drop the page before
    // seeing the zero rate.
    ogg_page_checksum_set(&page);
    // Both parts keep their lengths, so they overwrite the start of the file in place and later
    // pages do not move.
    bytes.replace(0, size_t(page.header_len), reinterpret_cast<char*>(page.header), size_t(page.header_len));
    bytes.replace(size_t(page.header_len), size_t(page.body_len), reinterpret_cast<char*>(page.body),
                  size_t(page.body_len));
    done = true;
  }
  ogg_sync_clear(&sync);
  if (done) WriteBytes(path, bytes);
  return done;
}

bool WriteSoundOnly(const std::string& path) {
  return qmtools::WriteOggVorbis(path, qmtools::MakeTone(22050, {440.0}, 1.0, 0.3), 0.2f);
}

void QuarterProbes(int w, int h, TProbe out[4]) {
  // For a 160x120 picture the probes are (40, 15), (120, 15), (40, 105) and (120, 105).
  out[0] = {"top left red", w / 4, h / 8, 255, 0, 0};
  out[1] = {"top right green", 3 * w / 4, h / 8, 0, 255, 0};
  out[2] = {"bottom left blue", w / 4, 7 * h / 8, 0, 0, 255};
  out[3] = {"bottom right white", 3 * w / 4, 7 * h / 8, 255, 255, 255};
}

void CornerProbes(int w, int h, TProbe out[2]) {
  out[0] = {"top left corner", 0, 0, 255, 0, 0};
  out[1] = {"bottom right corner", w - 1, h - 1, 255, 255, 255};
}

}  // namespace videotest
