/*
 * Encodes an in-memory Image as PNG, JPEG, BMP or JPEG 2000, and can cut a finished file to a
 * given length. The PNG variants differ only in layout and in how they pack a row; one template
 * runs the libpng sequence for them and calls back for each row. The other formats each run their
 * own sequence from start to end. No state is kept between calls, and results come back as a bool.
 * A failure midway can leave a partial file behind.
 */
#include <csetjmp>
#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>
#include <unistd.h>

#include <map>
#include <memory>

#include "image.h"

namespace imagegen {

namespace {

using FilePtr = std::unique_ptr<FILE, int (*)(FILE*)>;

// Creates the file or empties an existing one. On failure it prints the message itself, so callers
// just test for null and return false. A null FilePtr never calls fclose, and an open one closes
// on every return path.
FilePtr OpenForWrite(const std::string& path) {
  FilePtr f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) std::fprintf(stderr, "imagegen: cannot write %s\n", path.c_str());
  return f;
}

// Writes rows produced by `fill(y, row)` with the given libpng layout.
template <typename FillRow>
bool WritePng(const std::string& path, const Image& img, int bitDepth, int colourType,
              const std::vector<png_color>* palette, const std::vector<png_byte>* trns,
              size_t rowBytes, FillRow fill) {
  FilePtr f = OpenForWrite(path);
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  // A failed png leaves info null too, so the one test below covers both failures; destroying a
  // null write struct does nothing.
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Allocated before setjmp on purpose: a longjmp out of libpng must not skip the destructor of an
  // object created after that point.
  std::vector<png_byte> row(rowBytes);
  // Returns 0 on the first pass. With no error handlers given, libpng reports an error in the
  // calls below by jumping back here with a nonzero value, and the structs are then released.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fprintf(stderr, "imagegen: libpng failed on %s\n", path.c_str());
    return false;
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, img.width, img.height, bitDepth, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette and its alphas have to be set before png_write_info, which writes them out ahead
  // of the pixel data.
  if (palette) png_set_PLTE(png, info, palette->data(), int(palette->size()));
  if (trns) png_set_tRNS(png, info, trns->data(), int(trns->size()), nullptr);
  png_write_info(png, info);
  for (int y = 0; y < img.height; ++y) {
    // The same buffer serves every row, so fill must set all of its bytes or the previous row
    // would show through.
    fill(y, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePngRgba8(const std::string& path, const Image& img) {
  return WritePng(path, img, 8, PNG_COLOR_TYPE_RGBA, nullptr, nullptr, size_t(img.width) * 4,
                  [&](int y, png_byte* row) {
                    for (int x = 0; x < img.width; ++x) {
                      const Rgba& p = img.at(x, y);
                      row[4 * x] = p.r, row[4 * x + 1] = p.g, row[4 * x + 2] = p.b, row[4 * x + 3] = p.a;
                    }
                  });
}

bool WritePngRgba16(const std::string& path, const Image& img) {
  // Each 8-bit value v becomes v * 257, so stripping back to 8 bits gives v again.
  return WritePng(path, img, 16, PNG_COLOR_TYPE_RGBA, nullptr, nullptr, size_t(img.width) * 8,
                  [&](int y, png_byte* row) {
                    for (int x = 0; x < img.width; ++x) {
                      const Rgba& p = img.at(x, y);
                      const uint8_t v[4] = {p.r, p.g, p.b, p.a};
                      // Both bytes of a sample are equal, so PNG's high-byte-first order needs no
                      // swapping: 18 is stored as 18, 18, which reads as 18 * 256 + 18 = 4626.
                      for (int c = 0; c < 4; ++c) row[8 * x + 2 * c] = row[8 * x + 2 * c + 1] = v[c];
                    }
                  });
}

// Takes grey from the red channel alone and keeps its top four bits. Two pixels share a byte, the
// left one in the high half: reds of 200 and 100 become 12 and 6, stored as 0xC6. An odd width
// rounds up, so 5 pixels take 3 bytes and the last low half is 0.
bool WritePngGrey4(const std::string& path, const Image& img) {
  return WritePng(path, img, 4, PNG_COLOR_TYPE_GRAY, nullptr, nullptr, size_t(img.width + 1) / 2,
                  [&](int y, png_byte* row) {
                    for (int x = 0; x < img.width; x += 2) {
                      int hi = img.at(x, y).r >> 4;
                      int lo = x + 1 < img.width ? img.at(x + 1, y).r >> 4 : 0;
                      row[x / 2] = png_byte(hi << 4 | lo);
                    }
                  });
}

// A first pass gives each distinct RGBA value an index in order of appearance; the row callback
// then looks the indices up. Alpha is part of the key, so one colour at two opacities uses two
// entries, and palette and trns stay equally long.
bool WritePngPaletteTrns(const std::string& path, const Image& img) {
  std::vector<png_color> palette;
  std::vector<png_byte> trns;
  std::map<uint32_t, png_byte> index;
  for (const Rgba& p : img.pixels) {
    uint32_t key = uint32_t(p.r) << 24 | uint32_t(p.g) << 16 | uint32_t(p.b) << 8 | p.a;
    if (index.count(key)) continue;
    // Tested only when a new colour turns up, so exactly 256 colours pass and the index fits a
    // byte. The refusal comes before the file is opened, leaving an existing one untouched.
    if (palette.size() == 256) {
      std::fprintf(stderr, "imagegen: %s has more than 256 colours\n", path.c_str());
      return false;
    }
    index[key] = png_byte(palette.size());
    palette.push_back({p.r, p.g, p.b});
    trns.push_back(p.a);
  }
  return WritePng(path, img, 8, PNG_COLOR_TYPE_PALETTE, &palette, &trns, size_t(img.width),
                  [&](int y, png_byte* row) {
                    for (int x = 0; x < img.width; ++x) {
                      const Rgba& p = img.at(x, y);
                      // The key must be built exactly as in the first pass; a mismatch would make
                      // operator[] insert a new entry with index 0.
                      row[x] = index[uint32_t(p.r) << 24 | uint32_t(p.g) << 16 | uint32_t(p.b) << 8 | p.a];
                    }
                  });
}

// Alpha is dropped without blending, so transparent pixels keep their stored colour.
bool WriteJpeg(const std::string& path, const Image& img, int quality) {
  FilePtr f = OpenForWrite(path);
  if (!f) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  // The error manager must be in place before jpeg_create_compress, which may already report
  // through it.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f.get());
  cinfo.image_width = JDIMENSION(img.width);
  cinfo.image_height = JDIMENSION(img.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Reads in_color_space, so that must be set first, and it resets the quality, so
  // jpeg_set_quality has to follow.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(size_t(img.width) * 3);
  // jpeg_write_scanlines advances next_scanline, which therefore serves as the row counter.
  while (cinfo.next_scanline < cinfo.image_height) {
    int y = int(cinfo.next_scanline);
    for (int x = 0; x < img.width; ++x) {
      const Rgba& p = img.at(x, y);
      row[3 * x] = p.r, row[3 * x + 1] = p.g, row[3 * x + 2] = p.b;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

bool WriteBmp(const std::string& path, const Image& img) {
  FilePtr f = OpenForWrite(path);
  if (!f) return false;
  // 24-bit, uncompressed, rows bottom-up, each padded to 4 bytes.
  const uint32_t rowBytes = (uint32_t(img.width) * 3 + 3) & ~3u;
  // For 5 by 3 pixels a row is 15 bytes padded to 16, the data 48 bytes and the file 54 + 48 =
  // 102.
  const uint32_t dataBytes = rowBytes * uint32_t(img.height);
  // 14 bytes of file header and 40 of info header. Fields not put below stay zero, among them the
  // compression field, where zero means uncompressed.
  std::vector<uint8_t> header(54, 0);
  // Stores the value low byte first, as BMP requires, whatever the host's byte order.
  auto put = [&](size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) header[at + size_t(i)] = uint8_t(value >> (8 * i));
  };
  header[0] = 'B', header[1] = 'M';
  put(2, 54 + dataBytes, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, uint32_t(img.width), 4);
  // A positive height declares the rows bottom-up, which the loop below must match by starting at
  // the last row.
  put(22, uint32_t(img.height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, dataBytes, 4);
  put(38, 2835, 4);  // 72 dots per inch
  put(42, 2835, 4);
  bool ok = std::fwrite(header.data(), 1, header.size(), f.get()) == header.size();
  // The pixel loop never touches the padding at the end, so it stays zero in every row.
  std::vector<uint8_t> row(rowBytes, 0);
  for (int y = img.height - 1; ok && y >= 0; --y) {
    for (int x = 0; x < img.width; ++x) {
      const Rgba& p = img.at(x, y);
      row[3 * size_t(x)] = p.b, row[3 * size_t(x) + 1] = p.g, row[3 * size_t(x) + 2] = p.r;
    }
    ok = std::fwrite(row.data(), 1, row.size(), f.get()) == row.size();
  }
  if (!ok) std::fprintf(stderr, "imagegen: cannot write %s\n", path.c_str());
  return ok;
}

bool WriteJpeg2000(const std::string& path, const Image& img, bool jp2Container, bool withAlpha) {
  const int comps = withAlpha ? 4 : 3;
  opj_image_cmptparm_t params[4] = {};
  for (int c = 0; c < comps; ++c) {
    params[c].dx = params[c].dy = 1;
    params[c].w = OPJ_UINT32(img.width);
    params[c].h = OPJ_UINT32(img.height);
    params[c].prec = 8;
    params[c].sgnd = 0;
  }
  opj_image_t* image = opj_image_create(OPJ_UINT32(comps), params, OPJ_CLRSPC_SRGB);
  if (!image) return false;
  // opj_image_create sizes the components but leaves the image's own extent at zero, so it is set
  // here.
  image->x1 = OPJ_UINT32(img.width);
  image->y1 = OPJ_UINT32(img.height);
  if (withAlpha) image->comps[3].alpha = 1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const Rgba& p = img.at(x, y);
      const int v[4] = {p.r, p.g, p.b, p.a};
      // Samples are planar, one int array per component, unlike the interleaved rows of the other
      // formats.
      for (int c = 0; c < comps; ++c) image->comps[c].data[y * img.width + x] = v[c];
    }
  opj_cparameters_t cp;
  opj_set_default_encoder_parameters(&cp);
  cp.tcp_numlayers = 1;
  cp.tcp_rates[0] = 0;  // lossless
  cp.cp_disto_alloc = 1;
  // Each resolution level halves the image; small images allow fewer levels.
  int smallest = img.width < img.height ? img.width : img.height;
  // Counts up while another halving still leaves a pixel, to at most 6. A shorter side of 5 gives
  // 5 >> 1 = 2 and 5 >> 2 = 1, then 0, so 3 levels; a side of 32 or more reaches 6.
  cp.numresolution = 1;
  while (cp.numresolution < 6 && (smallest >> cp.numresolution) > 0) ++cp.numresolution;
  opj_codec_t* codec = opj_create_compress(jp2Container ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
  opj_stream_t* stream = nullptr;
  // From here each step runs only if the earlier ones succeeded. stream starts null so that the
  // shared clean-up below works wherever the chain stops.
  bool ok = codec && opj_setup_encoder(codec, &cp, image);
  if (ok) stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE);
  ok = ok && stream && opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
       opj_end_compress(codec, stream);
  if (stream) opj_stream_destroy(stream);
  if (codec) opj_destroy_codec(codec);
  opj_image_destroy(image);
  if (!ok) std::fprintf(stderr, "imagegen: JPEG-2000 encoding failed for %s\n", path.c_str());
  return ok;
}

// The file must already exist. A length beyond its end extends it with zero bytes, and failure is
// returned without a message.
bool TruncateFile(const std::string& path, long bytes) {
  return ::truncate(path.c_str(), bytes) == 0;
}

}  // namespace imagegen
