#pragma once
// Movie fixtures of the video tests and files made from them: damaged
// copies, a movie with a zeroed frame-rate denominator, a sound-only Ogg file.

#include <cstdint>
#include <string>

namespace videotest {

// A generated fixture by file name ("shapes.ogv", "offset.ogv"), as a native
// virtual file name ("::/...").
std::string Fixture(const std::string& name);
std::string FixturePath(const std::string& name);

// A fresh temporary folder; removed by RemoveTempDir.
std::string MakeTempDir();
void RemoveTempDir(const std::string& dir);

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
// The movie with the frame-rate denominator of its Theora header set to 0
// (the page checksum made right again).
bool WriteZeroRateCopy(const std::string& source, const std::string& path);
// One second of tone as Ogg Vorbis: an Ogg file without a Theora stream.
bool WriteSoundOnly(const std::string& path);

// The colours the generator paints in the four still quarters of a
// w x h picture, and where to probe them.
struct TProbe {
  const char* name;
  int x, y;
  int r, g, b;
};
void QuarterProbes(int w, int h, TProbe out[4]);
// The picture's own corners: top left red, bottom right white.
void CornerProbes(int w, int h, TProbe out[2]);

}  // namespace videotest
