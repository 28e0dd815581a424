#pragma once
// The demo image generator's in-memory picture and its writers.
#include <cstdint>
#include <string>
#include <vector>

namespace imagegen {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Rows top to bottom, RGBA, 8 bits per channel.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;

  Image(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h)) {}
  Rgba& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  const Rgba& at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Each writer returns false (with a message on stderr) when the file cannot be written.
bool WritePngRgba8(const std::string& path, const Image& img);
bool WritePngRgba16(const std::string& path, const Image& img);
bool WritePngGrey4(const std::string& path, const Image& img);     // grey from the red channel
bool WritePngPaletteTrns(const std::string& path, const Image& img);  // up to 256 distinct colours
bool WriteJpeg(const std::string& path, const Image& img, int quality);
bool WriteBmp(const std::string& path, const Image& img);  // 24-bit, no alpha
bool WriteJpeg2000(const std::string& path, const Image& img, bool jp2Container, bool withAlpha);

// Cuts a written file to its first `bytes` bytes (for corrupt-file fixtures).
bool TruncateFile(const std::string& path, long bytes);

}  // namespace imagegen
