// The Theora decoder on generated movies: headers, stream facts, the number
// of pictures, their colours after conversion, and the files it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "audio/video_decoder.h"
#include "video_test_util.h"

namespace LS50 {
namespace {

struct TRgbCase {
  uint8_t y, cb, cr;
  uint8_t r, g, b;
};

// Expected values are exact after integer conversion. Luma 16 with neutral chroma 128 must give
// black and 235 must give white, so the input range is 16 to 235 rather than 0 to 255. The last
// two rows leave that range: with all three inputs at 0, red and blue fall below zero and must
// stop at 0 while green comes out at 135.
TEST(YuvToRgb, StudioRangeCornersAndClamping) {
  const TRgbCase cases[] = {
      {16, 128, 128, 0, 0, 0},      {235, 128, 128, 255, 255, 255}, {126, 128, 128, 128, 128, 128},
      {81, 90, 240, 255, 0, 0},     {41, 240, 110, 0, 0, 255},      {0, 0, 0, 0, 135, 0},
      {255, 255, 255, 255, 125, 255},
  };
  for (const TRgbCase& c : cases) {
    uint8_t r, g, b;
    YuvToRgb(c.y, c.cb, c.cr, &r, &g, &b);
    EXPECT_EQ(int(r), int(c.r)) << int(c.y) << "," << int(c.cb) << "," << int(c.cr);
    EXPECT_EQ(int(g), int(c.g)) << int(c.y) << "," << int(c.cb) << "," << int(c.cr);
    EXPECT_EQ(int(b), int(c.b)) << int(c.y) << "," << int(c.cb) << "," << int(c.cr);
  }
}

struct TChromaCase {
  int chroma;
  int uvWidth, uvHeight;
  int cx, cy;  // the chroma sample of the picture's pixel (3, 3)
};

// Planes of a 16x16 frame holding a 6x6 picture at (2, 2): grey, with one
// red chroma sample where the format puts the pixel (3, 3) of the picture.
TEST(ConvertPicture, ReadsFromThePictureOffsetAndTheFormatsChromaSample) {
  // The picture's pixel (3, 3) is the frame's pixel (5, 5) because of the (2, 2) offset. Halving
  // both axes gives chroma sample (2, 2), halving only the width gives (2, 5), and full-size
  // planes give (5, 5).
  const TChromaCase cases[] = {{0, 8, 8, 2, 2}, {2, 8, 16, 2, 5}, {3, 16, 16, 5, 5}};
  for (const TChromaCase& c : cases) {
    std::vector<uint8_t> luma(256, 126), cb(size_t(c.uvWidth) * c.uvHeight, 128), cr(cb.size(), 128);
    cr[size_t(c.cy) * c.uvWidth + c.cx] = 240;
    // Black here and grey elsewhere: a conversion that started at the frame's corner would put
    // black into out[0], and the grey check below would fail.
    luma[0] = 16;  // the frame's corner, outside the picture
    TVideoPicture picture;
    picture.yWidth = picture.yHeight = picture.yStride = 16;
    picture.uvWidth = picture.uvStride = c.uvWidth;
    picture.uvHeight = c.uvHeight;
    picture.y = luma.data();
    picture.u = cb.data();
    picture.v = cr.data();
    TVideoFormat format;
    format.frameWidth = format.frameHeight = 6;
    format.offsetX = format.offsetY = 2;
    format.chroma = c.chroma;
    std::vector<uint32_t> out(36, 0);
    ConvertPicture(picture, format, out.data(), 6);
    // Luma 126 with neutral chroma converts to 128 in each channel, and the alpha byte is filled
    // with 255.
    EXPECT_EQ(out[0], 0xff808080u) << "format " << c.chroma;
    EXPECT_GT((out[3 * 6 + 3] >> 16) & 255, 250u) << "format " << c.chroma;
    int reds = 0;
    for (uint32_t px : out) reds += ((px >> 16) & 255) > 250;
    // The count shows how far one chroma sample reaches: a 2x2 block when both axes are halved,
    // two neighbours in a row when only the width is, and a single pixel at full size.
    EXPECT_EQ(reds, c.chroma == 0 ? 4 : c.chroma == 2 ? 2 : 1) << "format " << c.chroma;
  }
}

// Decodes every step of a movie; the pictures that are new, the first one
// converted into pixels.
struct TDecoded {
  int steps = 0;
  int pictures = 0;
  std::vector<uint32_t> first;
};

// The first picture is converted as soon as it arrives, before NextFrame is called again. If no
// picture comes, first stays empty, so callers must check it before indexing.
TDecoded DecodeAll(TVideoDecoder& decoder) {
  TDecoded out;
  const TVideoFormat& f = decoder.GetFormat();
  // The cap stops the loop for a decoder that never reports its end; steps is below 1000 only when
  // the end was reached. Steps without planes or with a repeated picture count here but not in
  // pictures.
  for (; out.steps < 1000; ++out.steps) {
    bool repeated = false;
    const TVideoPicture& p = decoder.NextFrame(&repeated);
    if (p.ended) break;
    if (!p.y || repeated) continue;
    if (++out.pictures == 1) {
      out.first.assign(size_t(f.frameWidth) * f.frameHeight, 0);
      ConvertPicture(p, f, out.first.data(), f.frameWidth);
    }
  }
  return out;
}

struct TMovieCase {
  const char* file;
  int width, height, offsetX, offsetY, pictures;
  // Text that must appear in what Open writes to stderr.
  const char* line;
};

class VideoDecoderMovies : public ::testing::TestWithParam<TMovieCase> {};

TEST_P(VideoDecoderMovies, OpensCountsItsPicturesAndConvertsTheFirstOne) {
  const TMovieCase& c = GetParam();
  // Capturing has to start before Open, since the stream facts are logged during that call.
  testing::internal::CaptureStderr();
  TVideoDecoder decoder;
  EXPECT_FLOAT_EQ(decoder.Open(videotest::Fixture(c.file).c_str()), 25.0f);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find(c.line), std::string::npos) << log;
  const TVideoFormat& f = decoder.GetFormat();
  EXPECT_EQ(f.frameWidth, c.width);
  EXPECT_EQ(f.frameHeight, c.height);
  EXPECT_EQ(f.offsetX, c.offsetX);
  EXPECT_EQ(f.offsetY, c.offsetY);
  EXPECT_EQ(f.chroma, 0);

  const TDecoded d = DecodeAll(decoder);
  EXPECT_EQ(d.pictures, c.pictures);
  // Fatal on purpose: the probes below index into this buffer.
  ASSERT_FALSE(d.first.empty());
  videotest::TProbe probes[6];
  videotest::QuarterProbes(c.width, c.height, probes);
  // The two corner probes fill the last two slots. They sit on the outermost pixels of the
  // picture, so they catch a wrong offset that the quarter probes, lying well inside flat areas,
  // could miss.
  videotest::CornerProbes(c.width, c.height, probes + 4);
  for (const videotest::TProbe& p : probes) {
    const uint32_t px = d.first[size_t(p.y) * c.width + p.x];
    EXPECT_EQ(px >> 24, 255u) << p.name;
    // Theora is lossy, so each channel may differ from the painted colour by up to 12.
    EXPECT_NEAR(int((px >> 16) & 255), p.r, 12) << p.name;
    EXPECT_NEAR(int((px >> 8) & 255), p.g, 12) << p.name;
    EXPECT_NEAR(int(px & 255), p.b, 12) << p.name;
  }
  // After the end the decoder keeps answering the end.
  EXPECT_TRUE(decoder.NextFrame().ended);
}

// Theora codes frames in whole 16-pixel blocks, hence 160x128 for a picture 120 high. The name
// function knows two names only, chosen by index; a third movie needs a name of its own, as test
// names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, VideoDecoderMovies,
    ::testing::Values(
        TMovieCase{"shapes.ogv", 160, 120, 0, 0, 25,
                   "Ogg logical stream 7e0 is Theora 160x128 25.00 fps video\n"
                   "Encoded frame content is 160x120 with 0x0 offset"},
        // The picture lies inside its frame: read from its offset, not from the corner.
        TMovieCase{"offset.ogv", 100, 60, 8, 4, 5, "Encoded frame content is 100x60 with 8x4 offset"}),
    [](const ::testing::TestParamInfo<TMovieCase>& info) { return std::string(info.index ? "Offset" : "Shapes"); });

// The first pass runs to the end of the movie, so the second count of five holds only if Open
// resets the decoder's ended state and its position.
TEST(VideoDecoder, ASecondOpenStartsTheMovieAgain) {
  TVideoDecoder decoder;
  ASSERT_GT(decoder.Open(videotest::Fixture("offset.ogv").c_str()), 0.0f);
  EXPECT_EQ(DecodeAll(decoder).pictures, 5);
  ASSERT_GT(decoder.Open(videotest::Fixture("offset.ogv").c_str()), 0.0f);
  EXPECT_EQ(DecodeAll(decoder).pictures, 5);
}

class VideoDecoderRefuses : public ::testing::Test {
 protected:
  void SetUp() override { mDir = videotest::MakeTempDir(); }
  void TearDown() override { videotest::RemoveTempDir(mDir); }
  std::string mDir;
};

TEST_F(VideoDecoderRefuses, FilesThatHoldNoPlayableTheoraStream) {
  const std::string shapes = videotest::ReadBytes(videotest::FixturePath("shapes.ogv"));
  // Makes sure the 200-byte cut below really removes most of the movie.
  ASSERT_GT(shapes.size(), 4096u);
  videotest::WriteBytes(mDir + "/garbage.ogv", std::string(70000, '\x5a'));
  videotest::WriteBytes(mDir + "/empty.ogv", "");
  videotest::WriteBytes(mDir + "/truncated.ogv", shapes.substr(0, 200));
  ASSERT_TRUE(videotest::WriteZeroRateCopy(videotest::FixturePath("shapes.ogv"), mDir + "/zerorate.ogv"));
  ASSERT_TRUE(videotest::WriteSoundOnly(mDir + "/sound.ogg"));
  // missing.ogv is the one name that was not written above.
  for (const char* name : {"missing.ogv", "garbage.ogv", "empty.ogv", "truncated.ogv", "zerorate.ogv", "sound.ogg"}) {
    TVideoDecoder decoder;
    EXPECT_EQ(decoder.Open(("::" + mDir + "/" + name).c_str()), 0.0f) << name;
    EXPECT_FALSE(decoder.IsOpen()) << name;
    // A decoder whose Open failed must still answer NextFrame, and answer it with the end.
    EXPECT_TRUE(decoder.NextFrame().ended) << name;
  }
}

TEST_F(VideoDecoderRefuses, ADamagedMiddleEndsTheMovieWithoutCrashing) {
  std::string shapes = videotest::ReadBytes(videotest::FixturePath("shapes.ogv"));
  // Changes every seventh byte of the middle third. The front of the file stays intact, so the
  // headers can be read and Open succeeds; the damage is met only while decoding.
  for (size_t i = shapes.size() / 3; i < shapes.size() * 2 / 3; i += 7) shapes[i] = char(shapes[i] ^ 0x5a);
  videotest::WriteBytes(mDir + "/damaged.ogv", shapes);
  TVideoDecoder decoder;
  ASSERT_GT(decoder.Open(("::" + mDir + "/damaged.ogv").c_str()), 0.0f);
  const TDecoded d = DecodeAll(decoder);
  // Fewer than 1000 steps means the decoder reported the end itself and did not run into the cap
  // of DecodeAll.
  EXPECT_LT(d.steps, 1000);
  EXPECT_LE(d.pictures, 25);
}

}  // namespace
}  // namespace LS50
