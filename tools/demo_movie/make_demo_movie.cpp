// Makes an Ogg Theora movie of moving coloured shapes over four coloured
// quarters, with an optional sine tone in an Ogg Vorbis stream beside it:
//   make_demo_movie <out.ogv> <width> <height> <fps> <frames> <tone 0|1> [<x> <y> [crypt|dawn|studio]]
// fps is a whole number or a fraction ("30000/1001").
// x and y place the picture inside the encoded frame (from its top left);
// the frame around it is cyan, which a player must not show.
// The quarters (red top left, green top right, blue bottom left, white
// bottom right) stay still so that tests can probe their colours; the shapes
// move in the middle band (rows 3/8 to 5/8 of the height).
// "crypt" draws instead the bonus chapter's descent: stone stairs going down
// into the dark while a lantern's warm light goes down them and fades.
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tone_encoder.h"

namespace {

struct TPage {
  double time;
  std::string bytes;
};

struct TRgb {
  int r, g, b;
};

// BT.601 studio range, the inverse of the player's conversion.
void ToYCbCr(const TRgb& c, unsigned char* y, unsigned char* cb, unsigned char* cr) {
  auto clamp = [](double v) { return static_cast<unsigned char>(std::min(255.0, std::max(0.0, v + 0.5))); };
  *y = clamp(16 + 0.257 * c.r + 0.504 * c.g + 0.098 * c.b);
  *cb = clamp(128 - 0.148 * c.r - 0.291 * c.g + 0.439 * c.b);
  *cr = clamp(128 + 0.439 * c.r - 0.368 * c.g - 0.071 * c.b);
}

// The picture of frame i.
TRgb PixelAt(int x, int y, int w, int h, int i, int frames) {
  const int bandTop = h * 3 / 8, bandBottom = h * 5 / 8;
  if (y >= bandTop && y < bandBottom) {
    const int side = bandBottom - bandTop;
    // A yellow square sliding right and a magenta disc sliding left.
    const int sq = (w - side) * i / std::max(1, frames - 1);
    if (x >= sq && x < sq + side) return {255, 255, 0};
    const double cx = w - side / 2.0 - (w - side) * double(i) / std::max(1, frames - 1);
    const double cy = bandTop + side / 2.0, dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    if (dx * dx + dy * dy < side * side / 4.0) return {255, 0, 255};
    return {32, 32, 32};
  }
  const bool left = x < w / 2, top = y < h / 2;
  if (top) return left ? TRgb{255, 0, 0} : TRgb{0, 255, 0};
  return left ? TRgb{0, 0, 255} : TRgb{255, 255, 255};
}

TRgb CryptPixelAt(int x, int y, int w, int h, int i, int frames) {
  const double t = double(i) / std::max(1, frames - 1);
  // Steps narrowing towards the bottom of the picture.
  const double depth = double(y) / h, half = w * (0.45 - 0.3 * depth);
  const bool stairs = std::abs(x - w / 2.0) < half;
  const bool edge = stairs && int(y * 10.0 / h) != int((y + 1) * 10.0 / h);
  TRgb c = stairs ? (edge ? TRgb{40, 34, 28} : TRgb{96, 88, 76}) : TRgb{42, 42, 52};
  // The lantern's light going down, dimmer as it goes.
  const double lx = w / 2.0, ly = h * (0.2 + 0.6 * t), dx = x - lx, dy = y - ly;
  const double light = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy) / (h * 0.35)) * (1.0 - 0.7 * t);
  auto mix = [light](int base, int lit) { return int(base * (0.35 + 0.65 * light) + lit * light * 0.6); };
  return {std::min(255, mix(c.r, 255)), std::min(255, mix(c.g, 200)), std::min(255, mix(c.b, 110))};
}

// "dawn": the valley's hills against a sky that lightens from night to
// morning.
TRgb DawnPixelAt(int x, int y, int w, int h, int i, int frames) {
  const double t = double(i) / std::max(1, frames - 1), v = double(y) / h;
  const double hill = 0.6 + 0.08 * std::sin(6.0 * x / w) + 0.05 * std::sin(17.0 * x / w);
  if (v > hill) return {int(20 + 30 * t), int(30 + 40 * t), int(20 + 20 * t)};
  auto mix = [t](int night, int day) { return int(night + (day - night) * t); };
  return {mix(20, 250 - int(90 * v)), mix(26, 170 - int(40 * v)), mix(60, 110 + int(60 * (1 - v)))};
}

// "studio": the studio's lantern lit in the dark, its warm glow growing
// and then steady.
TRgb StudioPixelAt(int x, int y, int w, int h, int i, int frames) {
  const double t = std::min(1.0, 1.6 * i / std::max(1, frames - 1));
  const double dx = (x - w / 2.0) / h, dy = (y - h * 0.45) / h, d = std::sqrt(dx * dx + dy * dy);
  if (d < 0.05) return {255, 236, 170};
  const double glow = std::max(0.0, 1.0 - d / (0.1 + 0.35 * t)) * t;
  return {int(14 + 230 * glow), int(16 + 170 * glow), int(30 + 60 * glow)};
}

TRgb (*gPicture)(int, int, int, int, int, int) = PixelAt;

void CollectPages(ogg_stream_state& os, bool flush, std::vector<TPage>* out,
                  double (*timeOf)(void*, ogg_int64_t), void* codec) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
    const ogg_int64_t gp = ogg_page_granulepos(&page);
    const double t = gp >= 0 && timeOf ? timeOf(codec, gp) : (out->empty() ? 0.0 : out->back().time);
    out->push_back({t, std::string(reinterpret_cast<char*>(page.header), page.header_len) +
                           std::string(reinterpret_cast<char*>(page.body), page.body_len)});
  }
}

double TheoraTime(void* enc, ogg_int64_t gp) { return th_granule_time(enc, gp); }
double VorbisTime(void* vd, ogg_int64_t gp) { return vorbis_granule_time(static_cast<vorbis_dsp_state*>(vd), gp); }

bool Fail(const char* what) {
  std::fprintf(stderr, "make_demo_movie: %s\n", what);
  return false;
}

bool EncodeVideo(int w, int h, int px, int py, int fps, int fpsDen, int frames, std::vector<TPage>* head,
                 std::vector<TPage>* rest) {
  th_info ti;
  th_info_init(&ti);
  ti.frame_width = (px + w + 15) & ~15;
  ti.frame_height = (py + h + 15) & ~15;
  ti.pic_width = w;
  ti.pic_height = h;
  ti.pic_x = px;
  ti.pic_y = py;
  ti.fps_numerator = fps;
  ti.fps_denominator = fpsDen;
  ti.aspect_numerator = 1;
  ti.aspect_denominator = 1;
  ti.colorspace = TH_CS_UNSPECIFIED;
  ti.pixel_fmt = TH_PF_420;
  ti.quality = 56;
  th_enc_ctx* enc = th_encode_alloc(&ti);
  th_info_clear(&ti);
  if (!enc) return Fail("theora encoder refused the format");
  ogg_stream_state os;
  ogg_stream_init(&os, 0x7e0);  // fixed serials: identical output every build
  th_comment tc;
  th_comment_init(&tc);
  ogg_packet op;
  bool first = true;
  while (th_encode_flushheader(enc, &tc, &op) > 0) {
    ogg_stream_packetin(&os, &op);
    if (first) CollectPages(os, true, head, nullptr, nullptr);  // the first page holds only the first header
    first = false;
  }
  CollectPages(os, true, rest, nullptr, nullptr);
  th_comment_clear(&tc);

  const int fw = (px + w + 15) & ~15, fh = (py + h + 15) & ~15;
  unsigned char border[3];
  ToYCbCr({0, 255, 255}, &border[0], &border[1], &border[2]);
  std::vector<unsigned char> yp(size_t(fw) * fh, border[0]), up(size_t(fw / 2) * (fh / 2), border[1]),
      vp(up.size(), border[2]);
  bool ok = true;
  for (int i = 0; i < frames && ok; ++i) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        unsigned char cy, cb, cr;
        ToYCbCr(gPicture(x, y, w, h, i, frames), &cy, &cb, &cr);
        const int fx = x + px, fy = y + py;
        yp[size_t(fy) * fw + fx] = cy;
        if (!(fx & 1) && !(fy & 1)) {
          up[size_t(fy / 2) * (fw / 2) + fx / 2] = cb;
          vp[size_t(fy / 2) * (fw / 2) + fx / 2] = cr;
        }
      }
    }
    th_ycbcr_buffer buf;
    buf[0] = {fw, fh, fw, yp.data()};
    buf[1] = {fw / 2, fh / 2, fw / 2, up.data()};
    buf[2] = {fw / 2, fh / 2, fw / 2, vp.data()};
    if (th_encode_ycbcr_in(enc, buf) != 0) ok = Fail("theora encoder refused a frame");
    while (ok && th_encode_packetout(enc, i == frames - 1, &op) > 0) ogg_stream_packetin(&os, &op);
    CollectPages(os, false, rest, TheoraTime, enc);
  }
  CollectPages(os, true, rest, TheoraTime, enc);
  ogg_stream_clear(&os);
  th_encode_free(enc);
  return ok;
}

bool EncodeTone(double seconds, std::vector<TPage>* head, std::vector<TPage>* rest) {
  const qmtools::TPcm pcm = qmtools::MakeTone(22050, {440.0}, seconds, 0.3);
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, pcm.rate, 0.2f) != 0) return Fail("vorbis encoder refused the format");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x50d);
  ogg_packet hdr, comm, code;
  vorbis_analysis_headerout(&vd, &vc, &hdr, &comm, &code);
  ogg_stream_packetin(&os, &hdr);
  CollectPages(os, true, head, nullptr, nullptr);
  ogg_stream_packetin(&os, &comm);
  ogg_stream_packetin(&os, &code);
  CollectPages(os, true, rest, nullptr, nullptr);
  const size_t frames = pcm.Frames();
  for (size_t pos = 0;;) {
    const size_t n = std::min<size_t>(1024, frames - pos);
    if (n) {
      float** b = vorbis_analysis_buffer(&vd, int(n));
      for (size_t k = 0; k < n; ++k) b[0][k] = pcm.samples[pos + k];
    }
    vorbis_analysis_wrote(&vd, int(n));
    pos += n;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) ogg_stream_packetin(&os, &op);
    }
    CollectPages(os, false, rest, VorbisTime, &vd);
    if (n == 0) break;
  }
  CollectPages(os, true, rest, VorbisTime, &vd);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7 && argc != 9 && argc != 10) {
    std::fprintf(stderr, "usage: make_demo_movie <out.ogv> <width> <height> <fps> <frames> <tone 0|1> [<x> <y> [crypt|dawn|studio]]\n");
    return 2;
  }
  if (argc == 10) {
    if (std::strcmp(argv[9], "crypt") == 0)
      gPicture = CryptPixelAt;
    else if (std::strcmp(argv[9], "dawn") == 0)
      gPicture = DawnPixelAt;
    else if (std::strcmp(argv[9], "studio") == 0)
      gPicture = StudioPixelAt;
    else
      return Fail("unknown picture"), 2;
  }
  const int w = std::atoi(argv[2]), h = std::atoi(argv[3]), fps = std::atoi(argv[4]), frames = std::atoi(argv[5]);
  const char* slash = std::strchr(argv[4], '/');
  const int fpsDen = slash ? std::atoi(slash + 1) : 1;
  const bool tone = std::atoi(argv[6]) != 0;
  const int px = argc >= 9 ? std::atoi(argv[7]) : 0, py = argc >= 9 ? std::atoi(argv[8]) : 0;
  if (w < 16 || h < 16 || (w & 1) || (h & 1) || (px & 1) || (py & 1) || px < 0 || py < 0 || px > 254 ||
      py > 254 || fps < 1 || fpsDen < 1 || frames < 1)
    return Fail("bad size, offset, rate or length"), 2;

  // Header pages first (each stream's first page, then the other headers),
  // then the data pages of both streams in time order.
  std::vector<TPage> videoHead, videoRest, audioHead, audioRest;
  if (!EncodeVideo(w, h, px, py, fps, fpsDen, frames, &videoHead, &videoRest)) return 1;
  if (tone && !EncodeTone(double(frames) * fpsDen / fps, &audioHead, &audioRest)) return 1;
  std::vector<TPage> data;
  std::merge(videoRest.begin(), videoRest.end(), audioRest.begin(), audioRest.end(), std::back_inserter(data),
             [](const TPage& a, const TPage& b) { return a.time < b.time; });

  std::filesystem::create_directories(std::filesystem::path(argv[1]).parent_path());
  FILE* f = std::fopen(argv[1], "wb");
  if (!f) return Fail("cannot create the file"), 1;
  bool ok = true;
  for (const auto* list : {&videoHead, &audioHead, &data})
    for (const TPage& p : *list) ok = ok && std::fwrite(p.bytes.data(), 1, p.bytes.size(), f) == p.bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) return Fail("cannot write the file"), 1;
  return 0;
}
