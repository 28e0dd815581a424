/*
 * Checks the PNG, JPEG and JPEG-2000 readers and writers against ready-made fixture files and
 * against files the tests write themselves. Most tests decode through one path: the file extension
 * picks the reader, the result lands in a holder that frees its pixels, and single pixels are
 * compared with a computed gradient or with known values. The refusal tests write a valid small
 * file, alter its header bytes and expect the reader to turn it down. The encoder tests write to
 * disk and then decode again, or compare raw file bytes with what the library produces directly.
 * Generated files go to the fixtures folder under the build folder, which must already exist.
 */
#include <gtest/gtest.h>
#include <openjpeg.h>
#include <zlib.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/files/image_files.h"
#include "platform/gl/gl_texture_data.h"
#include "render/surface_texture.h"

namespace {

// The "::" prefix belongs to paths handed to the LS50 functions. Standard streams and OpenJPEG get
// the same path without it, which is why some tests below keep a bare folder name and add "::" at
// the call.
std::string Fixture(const char* file) { return std::string("::") + QM_IMAGE_FIXTURES + "/" + file; }

struct Bgra {
  uint8_t b, g, r, a;
};

// Expects rows packed without padding, so the width must be that of the decoded picture. At width
// 16, pixel (3, 2) starts at byte (2 * 16 + 3) * 4 = 140. Nothing checks the range of x and y.
Bgra PixelAt(const void* pixels, int width, int x, int y) {
  const auto* p = static_cast<const uint8_t*>(pixels) + (size_t(y) * size_t(width) + size_t(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// The generator's "ramp": red rises along x, green falls, blue rises along y, alpha = red.
Bgra Ramp(int x, int y, int w, int h) {
  // Integer division, so w and h must be at least 2. In a 16 x 8 picture, x = 8 gives 8 * 255 / 15
  // = 136 for red and alpha and 119 for green; y = 3 gives 765 / 7 = 109 for blue. The last column
  // reaches exactly 255.
  uint8_t v = uint8_t(x * 255 / (w - 1));
  return {uint8_t(y * 255 / (h - 1)), uint8_t(255 - v), v, v};
}

// Owns the pixels of one decode and frees them with the function that matches the reader. Pass it
// by reference: a copy would hold the same pointer and release it a second time.
struct Decoded {
  bool ok = false;
  void* pixels = nullptr;
  int width = 0, height = 0;
  bool alpha = false;
  void (*release)(void*) = nullptr;
  ~Decoded() {
    // A failed decode leaves no pixels, so nothing is released then.
    if (pixels) release(pixels);
  }
};

// The name needs a dot, as the extension starts at the last one. Give it a fresh holder: pixels
// from an earlier decode would be overwritten without being released.
void DecodeInto(Decoded& d, const std::string& name) {
  const std::string ext = name.substr(name.rfind('.'));
  if (ext == ".png") {
    int alpha = 0;
    d.ok = LS50::ReadPng(name.c_str(), &d.pixels, &d.width, &d.height, nullptr, &alpha);
    d.alpha = alpha != 0;
    d.release = LS50::FreePngPixels;
  } else if (ext == ".jpg") {
    d.ok = LS50::ReadJpeg(name.c_str(), &d.pixels, &d.width, &d.height);
    // This reader reports no alpha, so the flag is fixed here.
    d.alpha = false;
    d.release = LS50::FreeJpegPixels;
  } else {
    // Any extension other than .png and .jpg arrives here, which covers both .jp2 and .jpc.
    int* px = nullptr;
    d.ok = LS50::ReadJpeg2000(name.c_str(), &px, &d.width, &d.height, &d.alpha);
    d.pixels = px;
    d.release = LS50::FreeJpeg2000Pixels;
  }
}

// One file and what its decode should report. Where ok is false the size and alpha are not
// compared.
struct Case {
  const char* file;
  bool ok;
  int width, height;
  bool alpha;
};

// The instantiation below registers the parameterised tests as Fixtures/ImageDecode, so the plain
// tests can use the suite name ImageDecode without sharing this fixture class.
class ImageDecode : public ::testing::TestWithParam<Case> {};

TEST_P(ImageDecode, ReportsSizeAlphaAndSuccess) {
  const Case& c = GetParam();
  Decoded d;
  DecodeInto(d, Fixture(c.file));
  ASSERT_EQ(d.ok, c.ok) << c.file;
  if (!c.ok) {
    // A failed reader must hand back no buffer, or the holder would try to release it.
    EXPECT_EQ(d.pixels, nullptr);
    return;
  }
  EXPECT_EQ(d.width, c.width);
  EXPECT_EQ(d.height, c.height);
  EXPECT_EQ(d.alpha, c.alpha);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ImageDecode,
                         ::testing::Values(Case{"grey4.png", true, 16, 8, false},
                                           Case{"palette_trns.png", true, 16, 16, true},
                                           Case{"rgba16.png", true, 16, 8, true},
                                           Case{"rgba8.png", true, 16, 8, true},
                                           Case{"truncated.png", false, 0, 0, false},
                                           Case{"notapng.png", false, 0, 0, false},
                                           Case{"missing.png", false, 0, 0, false},
                                           Case{"masked.jpg", true, 32, 32, false},
                                           Case{"truncated.jpg", false, 0, 0, false},
                                           Case{"colour.jp2", true, 16, 16, true},
                                           Case{"opaque.jpc", true, 16, 8, false},
                                           Case{"truncated.jp2", false, 0, 0, false},
                                           Case{"wide.png", true, 2049, 4, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // GoogleTest accepts letters, digits and underscores in these names, so
                           // "grey4.png" becomes "grey4_png". The results must stay unique: two
                           // files that differ just in punctuation would clash.
                           std::string n = info.param.file;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(ImageDecode, PixelsArriveAsBgraRowsTopToBottom) {
  // Compared exactly, byte by byte, so a lossy file has no place in this list. The 16-bit PNG must
  // come down to the same 8-bit values.
  for (const char* file : {"rgba8.png", "rgba16.png", "colour.jp2"}) {
    Decoded d;
    DecodeInto(d, Fixture(file));
    ASSERT_TRUE(d.ok) << file;
    for (int y = 0; y < d.height; ++y)
      for (int x = 0; x < d.width; ++x) {
        Bgra got = PixelAt(d.pixels, d.width, x, y), want = Ramp(x, y, d.width, d.height);
        ASSERT_EQ(got.b, want.b) << file << " " << x << "," << y;
        ASSERT_EQ(got.g, want.g) << file << " " << x << "," << y;
        ASSERT_EQ(got.r, want.r) << file << " " << x << "," << y;
        ASSERT_EQ(got.a, want.a) << file << " " << x << "," << y;
      }
  }
}

TEST(ImageDecode, LowPrecisionAndPaletteExpand) {
  Decoded grey;
  DecodeInto(grey, Fixture("grey4.png"));
  ASSERT_TRUE(grey.ok);
  // 4-bit grey of the ramp's red: v >> 4, expanded back by x 17.
  for (int x = 0; x < grey.width; ++x) {
    Bgra p = PixelAt(grey.pixels, grey.width, x, 0);
    // At 16 columns the ramp is 17 * x, so the columns run through the sixteen grey levels: x = 8
    // gives 136, 136 >> 4 = 8, and 8 * 17 = 136 again. White, 15, becomes 255.
    uint8_t want = uint8_t((Ramp(x, 0, 16, 8).r >> 4) * 17);
    EXPECT_EQ(p.r, want);
    EXPECT_EQ(p.g, want);
    EXPECT_EQ(p.b, want);
    EXPECT_EQ(p.a, 255);
  }
  Decoded pal;
  DecodeInto(pal, Fixture("palette_trns.png"));
  ASSERT_TRUE(pal.ok);
  EXPECT_EQ(PixelAt(pal.pixels, 16, 0, 0).a, 0);  // outside the disc
  EXPECT_GT(PixelAt(pal.pixels, 16, 8, 8).a, 200);
  EXPECT_EQ(PixelAt(pal.pixels, 16, 8, 8).g, 0xc0);
}

TEST(ImageDecode, JpegMaskCarriesTheAlphaInItsRedChannel) {
  Decoded jpg, mask;
  DecodeInto(jpg, Fixture("masked.jpg"));
  DecodeInto(mask, Fixture("masked.mask.png"));
  ASSERT_TRUE(jpg.ok && mask.ok);
  // The corner is opaque here although the mask's red is 0 there: reading the JPEG does not apply
  // the mask, which is decoded as a picture of its own.
  EXPECT_EQ(PixelAt(jpg.pixels, 32, 0, 0).a, 255);
  EXPECT_EQ(PixelAt(mask.pixels, 32, 0, 0).r, 0);
  EXPECT_GT(PixelAt(mask.pixels, 32, 16, 16).r, 200);
}

TEST(ImageEncode, PngAndJpegRoundTrip) {
  // 24 * 4 + 8 = 104 bytes a row. The 8 spare bytes keep the fill 0xEE, so a writer that took rows
  // as 96 bytes would shift the picture and fail the comparison.
  const int w = 24, h = 10, rowBytes = w * 4 + 8;  // rows longer than the image
  std::vector<uint8_t> src(size_t(rowBytes) * h, 0xEE);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Bgra c = Ramp(x, y, w, h);
      uint8_t* p = &src[size_t(y) * rowBytes + size_t(x) * 4];
      p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = c.a;
    }
  const std::string dir = std::string("::") + QM_BINARY_DIR + "/fixtures/";
  ASSERT_TRUE(LS50::WritePng((dir + "roundtrip.png").c_str(), src.data(), w, h, rowBytes));
  Decoded png;
  DecodeInto(png, dir + "roundtrip.png");
  ASSERT_TRUE(png.ok);
  ASSERT_EQ(png.width, w);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Bgra a = PixelAt(png.pixels, w, x, y), b = Ramp(x, y, w, h);
      ASSERT_TRUE(a.b == b.b && a.g == b.g && a.r == b.r && a.a == b.a) << x << "," << y;
    }

  ASSERT_TRUE(LS50::WriteJpeg((dir + "roundtrip.jpg").c_str(), 0.95f, w, h, rowBytes, src.data()));
  Decoded jpg;
  DecodeInto(jpg, dir + "roundtrip.jpg");
  ASSERT_TRUE(jpg.ok);
  EXPECT_EQ(jpg.width, w);
  EXPECT_EQ(jpg.height, h);
  // JPEG is lossy, so one inner pixel is compared within a tolerance, and alpha is left out. The
  // ramp gives red 133, green 122 and blue 141 at (12, 5).
  Bgra mid = PixelAt(jpg.pixels, w, 12, 5), want = Ramp(12, 5, w, h);
  EXPECT_NEAR(mid.r, want.r, 24);
  EXPECT_NEAR(mid.g, want.g, 24);
  EXPECT_NEAR(mid.b, want.b, 24);
}

TEST(ImageEncode, ShortWritesAreReportedAsFailure) {
  // Noise, so that the encoded data passes the stream buffer and meets the full device.
  std::vector<uint8_t> px(64 * 64 * 4);
  uint32_t seed = 12345;
  // The fixed seed gives the same noise on each run. The top byte is taken because the low bits of
  // such a generator repeat after short periods.
  for (uint8_t& b : px) b = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
  // The device opens normally and then refuses writes as if the disk were full, so the failure
  // shows up while writing or flushing, not on opening.
  EXPECT_FALSE(LS50::WriteJpeg("::/dev/full", 0.9f, 64, 64, 64 * 4, px.data()));
  EXPECT_FALSE(LS50::WritePng("::/dev/full", px.data(), 64, 64, 64 * 4));
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string ReadNative(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteNative(const std::string& path, const std::string& bytes) {
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before a decoder opens it.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Overwrites bytes in place, highest first, so at + size must lie within the string. 16000 is
// 0x3E80: with size 2 it stores 0x3E, then 0x80.
void PutBigEndian(std::string& bytes, size_t at, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + size_t(i)] = char((value >> (8 * (size - 1 - i))) & 0xFF);
}

// A few header bytes must not decide a huge allocation: sizes past any
// texture, or more pixels than the file can hold, are refused. A chunk
// error (an IDAT before the IHDR) fails with the library's message.
TEST(ImageDecode, HeadersClaimingMoreThanTheFileHoldsAreRefused) {
  const std::string dir = std::string(QM_BINARY_DIR) + "/fixtures/";
  std::vector<uint8_t> px(16 * 16 * 4, 0x80);
  ASSERT_TRUE(LS50::WritePng(("::" + dir + "claim.png").c_str(), px.data(), 16, 16, 64));
  ASSERT_TRUE(LS50::WriteJpeg(("::" + dir + "claim.jpg").c_str(), 0.9f, 16, 16, 64, px.data()));
  const std::string png = ReadNative(dir + "claim.png"), jpg = ReadNative(dir + "claim.jpg");
  // Finds the baseline frame header. A progressive file would use another marker, and the
  // assertion below then stops the test before a wrong offset is patched.
  const size_t sof = jpg.find("\xFF\xC0");
  ASSERT_NE(std::string::npos, sof);
  const struct {
    const char* name;
    uint32_t width, height;
  } claims[] = {{"past any texture", 65500, 65500}, {"more than the bytes hold", 16000, 16000}};
  for (const auto& c : claims) {
    SCOPED_TRACE(c.name);
    std::string bigPng = png;  // IHDR data at 16, its CRC at 29
    PutBigEndian(bigPng, 16, c.width, 4);
    PutBigEndian(bigPng, 20, c.height, 4);
    // The CRC covers the 4 type bytes at 12 and the 13 data bytes after them, 17 in all. With a
    // stale CRC the file would be refused for that, and the claimed size would go untested.
    PutBigEndian(bigPng, 29, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bigPng.data() + 12), 17)), 4);
    WriteNative(dir + "big.png", bigPng);
    std::string bigJpg = jpg;  // SOF0: marker, length, precision, height, width
    // Two marker bytes, two of length and one of precision put the height at 5 and the width at 7,
    // the reverse of PNG's order. JPEG has no checksum to renew.
    PutBigEndian(bigJpg, sof + 5, c.height & 0xFFFF, 2);
    PutBigEndian(bigJpg, sof + 7, c.width & 0xFFFF, 2);
    WriteNative(dir + "big.jpg", bigJpg);
    for (const char* file : {"big.png", "big.jpg"}) {
      Decoded d;
      DecodeInto(d, "::" + dir + file);
      EXPECT_FALSE(d.ok) << file;
    }
  }
  std::string early = png.substr(0, 8);
  // The search finds the chunk's type; its 4-byte length comes just before. The first 8 bytes kept
  // above are the PNG signature.
  const size_t idat = png.find("IDAT") - 4;
  early += png.substr(idat);  // the IDAT and IEND chunks, no IHDR
  WriteNative(dir + "early.png", early);
  Decoded d;
  DecodeInto(d, "::" + dir + "early.png");
  EXPECT_FALSE(d.ok);
}

// The size comes from the header alone, and a picture past the largest
// texture is refused by it before any pixel is decoded: one line, no
// decoder message, no picture-sized allocation.
TEST(ImageDecode, HeadersTellTheSizeBeforeAnythingIsDecoded) {
  const struct {
    const char* file;
    bool ok;
    int width, height;
  } cases[] = {
      {"grey4.png", true, 16, 8},   {"wide.png", true, 2049, 4},   {"masked.jpg", true, 32, 32},
      {"colour.jp2", true, 16, 16}, {"notapng.png", false, 0, 0}, {"missing.png", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    int width = 0, height = 0;
    EXPECT_EQ(c.ok, LS50::ReadPictureSize(Fixture(c.file).c_str(), &width, &height));
    // A refused or absent file must leave both sizes at 0.
    EXPECT_EQ(c.width, width);
    EXPECT_EQ(c.height, height);
  }
  const std::string dir = std::string(QM_BINARY_DIR) + "/fixtures/";
  std::vector<uint8_t> px(16 * 16 * 4, 0x80);
  ASSERT_TRUE(LS50::WritePng(("::" + dir + "side.png").c_str(), px.data(), 16, 16, 64));
  std::string huge = ReadNative(dir + "side.png");
  PutBigEndian(huge, 16, 16384, 4);
  PutBigEndian(huge, 20, 16384, 4);
  PutBigEndian(huge, 29, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 17)), 4);
  WriteNative(dir + "huge16k.png", huge);
  LS50::TGLTextureData data;
  // Capture has to begin before the load and ends when the text is fetched, so that it holds the
  // messages of this one call.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(LS50::TSurfaceTexture::LoadTextureData(&data, ("::" + dir + "huge16k.png").c_str(), ""));
  const std::string log = testing::internal::GetCapturedStderr();
  // A second line would mean the decoder had spoken too. The text checked next stops before the
  // limit itself, so the test does not fix its value.
  EXPECT_EQ(1, std::count(log.begin(), log.end(), '\n')) << log;
  EXPECT_NE(std::string::npos, log.find("huge16k.png is 16384 x 16384 pixels, larger than ")) << log;
}

// A lossless JPEG-2000 file of w x h pixels whose components hold the given
// planes (each w x h values) at one precision.
bool WriteJp2(const std::string& path, int w, int h, OPJ_COLOR_SPACE space, int precision,
              const std::vector<std::vector<int>>& planes, bool lastIsAlpha) {
  std::vector<opj_image_cmptparm_t> params(planes.size());
  for (opj_image_cmptparm_t& c : params) {
    // Zeroing leaves the samples unsigned and the origin at 0; steps of 1 mean no component is
    // subsampled.
    c = {};
    c.dx = c.dy = 1;
    c.w = OPJ_UINT32(w), c.h = OPJ_UINT32(h);
    c.prec = OPJ_UINT32(precision);
  }
  opj_image_t* image = opj_image_create(OPJ_UINT32(planes.size()), params.data(), space);
  if (!image) return false;
  // Creating the image sizes the components but not the image area, which the encoder needs as
  // well.
  image->x1 = OPJ_UINT32(w), image->y1 = OPJ_UINT32(h);
  // Alpha is marked on the component after creation, as the creation parameters have no field for
  // it.
  if (lastIsAlpha) image->comps[planes.size() - 1].alpha = 1;
  for (size_t c = 0; c < planes.size(); ++c)
    std::copy(planes[c].begin(), planes[c].end(), image->comps[c].data);
  opj_cparameters_t cp;
  opj_set_default_encoder_parameters(&cp);
  // A rate of 0 in the single layer asks for lossless coding. One resolution means no wavelet
  // reduction, which suits pictures as small as 4 x 2.
  cp.tcp_numlayers = 1, cp.tcp_rates[0] = 0, cp.cp_disto_alloc = 1, cp.numresolution = 1;
  opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
  opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE);
  // The steps must run in this order, and the first failure skips the rest. The result is kept so
  // that the clean-up below runs either way.
  const bool ok = opj_setup_encoder(codec, &cp, image) && opj_start_compress(codec, image, stream) &&
                  opj_encode(codec, stream) && opj_end_compress(codec, stream);
  // Destroying the stream closes the file, so it has to happen before the caller decodes it.
  opj_stream_destroy(stream);
  opj_destroy_codec(codec);
  opj_image_destroy(image);
  return ok;
}

// Grey and colour JPEG-2000 pictures, with and without alpha, and a
// precision below 8 bits: values are shifted up to 8 bits (4-bit 15 is
// 240), grey fills blue, green and red, a missing alpha is 255.
TEST(ImageDecode, Jpeg2000ComponentsBecomeBgra) {
  const std::string dir = std::string(QM_BINARY_DIR) + "/fixtures/";
  const int w = 4, h = 2;
  const std::vector<int> greys = {0, 5, 10, 15, 15, 10, 5, 0}, alphas = {15, 15, 0, 0, 8, 8, 1, 1};
  const std::vector<int> reds(8, 200), greens(8, 100), blues(8, 30);
  const struct {
    const char* file;
    OPJ_COLOR_SPACE space;
    int precision;
    std::vector<std::vector<int>> planes;
    bool alpha;
  } cases[] = {
      {"grey4_alpha.jp2", OPJ_CLRSPC_GRAY, 4, {greys, alphas}, true},
      {"grey4.jp2", OPJ_CLRSPC_GRAY, 4, {greys}, false},
      {"colour8.jp2", OPJ_CLRSPC_SRGB, 8, {reds, greens, blues}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(WriteJp2(dir + c.file, w, h, c.space, c.precision, c.planes, c.alpha));
    Decoded d;
    DecodeInto(d, "::" + dir + c.file);
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(w, d.width);
    ASSERT_EQ(h, d.height);
    EXPECT_EQ(c.alpha, d.alpha);
    // Precision must not exceed 8 here. At 4 bits the shift is 4: grey 5 becomes 80 and alpha 8
    // becomes 128. This differs from the 4-bit PNG above, where 15 becomes 255 and not 240.
    const int shift = 8 - c.precision;
    for (int i = 0; i < w * h; ++i) {
      const Bgra p = PixelAt(d.pixels, w, i % w, i / w);
      const bool grey = c.space == OPJ_CLRSPC_GRAY;
      EXPECT_EQ(p.r, (grey ? greys[size_t(i)] : reds[size_t(i)]) << shift) << i;
      EXPECT_EQ(p.g, (grey ? greys[size_t(i)] : greens[size_t(i)]) << shift) << i;
      EXPECT_EQ(p.b, (grey ? greys[size_t(i)] : blues[size_t(i)]) << shift) << i;
      EXPECT_EQ(p.a, c.alpha ? alphas[size_t(i)] << shift : 255) << i;
    }
  }
}

// The quality fraction is the library's quality x 100: 0.85 writes the
// quantisation tables of quality 85.
TEST(ImageEncode, JpegQualityIsTheFractionTimesHundred) {
  const int w = 16, h = 8;
  std::vector<uint8_t> px(size_t(w) * h * 4, 0x60);
  const std::string dir = std::string(QM_BINARY_DIR) + "/fixtures/";
  ASSERT_TRUE(LS50::WriteJpeg(("::" + dir + "q85.jpg").c_str(), 0.85f, w, h, w * 4, px.data()));
  const std::string written = ReadNative(dir + "q85.jpg");
  // Encodes the same pixels with the library directly at a whole-number quality, to give reference
  // bytes for the comparison.
  auto tablesAt = [&](int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates the output itself. The pointer and size are final
    // after the compression finishes, and the caller must free the buffer.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(w), cinfo.image_height = JDIMENSION(h);
    // The input colour space must be set before the defaults, which derive the file's own colour
    // space from it.
    cinfo.input_components = 4, cinfo.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&cinfo);
    // TRUE limits the table entries to 8 bits, which gives the 65-byte tables measured below: one
    // byte of table number and 64 values.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < h; ++y) {
      JSAMPROW row = px.data() + size_t(y) * size_t(w) * 4;
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const std::string bytes(reinterpret_cast<char*>(out), size);
    std::free(out);
    return bytes;
  };
  // The two DQT segments (luminance, chrominance): each marker FF DB,
  // length 2 and one 65-byte table.
  auto dqt = [](const std::string& jpeg) {
    const size_t at = jpeg.find("\xFF\xDB");
    // 2 * (2 + 2 + 65) = 138 bytes, taking the two segments as adjacent.
    return at == std::string::npos ? std::string() : jpeg.substr(at, 2 * (2 + 2 + 65));
  };
  // Rules out a match between two empty strings.
  ASSERT_FALSE(dqt(written).empty());
  EXPECT_EQ(dqt(tablesAt(85)), dqt(written));
  // Shows that the comparison can tell neighbouring qualities apart, so a fraction cut down to 84
  // would not pass.
  EXPECT_NE(dqt(tablesAt(84)), dqt(written));
}

}  // namespace
