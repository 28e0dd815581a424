// Generates the demo game's images from a text manifest, so that no binary
// image lives in the repository.
//
//   imagegen MANIFEST OUTDIR
//
// Manifest lines (blank lines and lines starting with # are skipped):
//   <file> <format> <W>x<H> <pattern> [key=value ...]
// formats: png (RGBA 8 bit), png16, png-grey4, png-palette (with tRNS),
//          jpeg (quality=N, mask=1 writes <base>.mask.png from the alpha,
//          bmp=1 the same picture as <base>.bmp),
//          jp2, jpc (alpha=1 keeps the alpha component)
// any format: truncate=N cuts the written file to N bytes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "image.h"
#include "patterns.h"

namespace fs = std::filesystem;
using namespace imagegen;

namespace {

bool WriteOne(const fs::path& out, const std::string& format, const Image& img, const Options& o) {
  auto opt = [&](const char* key, const char* fallback) {
    auto it = o.find(key);
    return it == o.end() ? std::string(fallback) : it->second;
  };
  const std::string path = out.string();
  if (format == "png") return WritePngRgba8(path, img);
  if (format == "png16") return WritePngRgba16(path, img);
  if (format == "png-grey4") return WritePngGrey4(path, img);
  if (format == "png-palette") return WritePngPaletteTrns(path, img);
  if (format == "jp2" || format == "jpc") return WriteJpeg2000(path, img, format == "jp2", opt("alpha", "0") == "1");
  if (format == "jpeg") {
    if (!WriteJpeg(path, img, std::atoi(opt("quality", "90").c_str()))) return false;
    if (opt("bmp", "0") == "1") {
      fs::path bmpPath = out;
      if (!WriteBmp(bmpPath.replace_extension(".bmp").string(), img)) return false;
    }
    if (opt("mask", "0") != "1") return true;
    Image mask(img.width, img.height);
    for (size_t i = 0; i < img.pixels.size(); ++i) {
      uint8_t a = img.pixels[i].a;
      mask.pixels[i] = {a, a, a, 255};
    }
    fs::path maskPath = out;
    maskPath.replace_extension(".mask.png");
    return WritePngRgba8(maskPath.string(), mask);
  }
  std::fprintf(stderr, "imagegen: unknown format '%s' for %s\n", format.c_str(), path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: imagegen MANIFEST OUTDIR\n");
    return 2;
  }
  std::ifstream manifest(argv[1]);
  if (!manifest) {
    std::fprintf(stderr, "imagegen: cannot read %s\n", argv[1]);
    return 1;
  }
  const fs::path outDir = argv[2];
  std::string line;
  int lineNo = 0, failures = 0;
  while (std::getline(manifest, line)) {
    ++lineNo;
    std::istringstream in(line);
    std::string file, format, size, pattern;
    if (!(in >> file) || file[0] == '#') continue;
    int w = 0, h = 0;
    if (!(in >> format >> size >> pattern) || std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 ||
        h <= 0) {
      std::fprintf(stderr, "imagegen: %s:%d: malformed line\n", argv[1], lineNo);
      ++failures;
      continue;
    }
    Options opts;
    for (std::string kv; in >> kv;) {
      size_t eq = kv.find('=');
      if (eq != std::string::npos) opts[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    Image img(w, h);
    if (!DrawPattern(pattern, opts, img)) {
      std::fprintf(stderr, "imagegen: %s:%d: unknown pattern '%s'\n", argv[1], lineNo, pattern.c_str());
      ++failures;
      continue;
    }
    const fs::path out = outDir / file;
    fs::create_directories(out.parent_path());
    if (!WriteOne(out, format, img, opts)) {
      ++failures;
      continue;
    }
    if (opts.count("truncate") && !TruncateFile(out.string(), std::atol(opts["truncate"].c_str()))) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
