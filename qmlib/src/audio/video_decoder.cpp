#include "audio/video_decoder.h"

#include <theora/theora.h>

#include <algorithm>
#include <cstring>

namespace LS50 {

namespace {

constexpr int kReadSize = 131072;

inline uint32_t Clamp255(int v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// BT.601 studio range: luma and the two chroma samples less 128, as
// A<<24 | R<<16 | G<<8 | B with alpha 255.
inline uint32_t Rgb601(int y, int p, int q) {
  const int l = 298 * (y - 16);
  return 0xff000000u | Clamp255((l + 409 * q + 128) >> 8) << 16 |
         Clamp255((l - 100 * p - 208 * q + 128) >> 8) << 8 | Clamp255((l + 516 * p + 128) >> 8);
}

}  // namespace

struct TVideoDecoder::TOgg {
  ogg_sync_state sync;
  ogg_page page;
  ogg_packet packet;
  ogg_stream_state stream;
  theora_info info;
  theora_comment comment;
  theora_state state;
  yuv_buffer buffer;
  bool syncInit = false;
  bool haveStream = false;
};

TVideoDecoder::TVideoDecoder(bool checked) : mOgg(new TOgg), mChecked(checked) {}

TVideoDecoder::~TVideoDecoder() { Close(); }

void TVideoDecoder::Close() {
  TOgg& o = *mOgg;
  if (o.haveStream) ogg_stream_clear(&o.stream);
  if (mDecoding) theora_clear(&o.state);
  if (o.syncInit) {
    theora_comment_clear(&o.comment);
    theora_info_clear(&o.info);
    ogg_sync_clear(&o.sync);
  }
  o.haveStream = o.syncInit = false;
  mDecoding = mDecodedAny = false;
  mFormat = TVideoFormat();
  mPicture = mPrevious = TVideoPicture();
  mFile.Close();
}

int TVideoDecoder::ReadChunk(bool inHeaders) {
  char* buffer = ogg_sync_buffer(&mOgg->sync, kReadSize);
  const int got = buffer ? mFile.Read(buffer, kReadSize) : 0;
  if (got <= 0) return 0;
  if (ogg_sync_wrote(&mOgg->sync, got) != 0 && mChecked)
    Trace(inHeaders ? "TVideoWindow : error ogg_sync_wrote()" : "error ogg_sync_wrote()");
  return got;
}

float TVideoDecoder::Open(const str& name) {
  Close();
  if (!mFile.Open(name, kFileRead)) {
    // Players that read the decoder directly have no other line naming the file.
    if (mChecked) Trace(str::Printf("TVideoWindow : error opening file %s", name.c_str()));
    return 0;
  }
  TOgg& o = *mOgg;
  ogg_sync_init(&o.sync);
  theora_info_init(&o.info);
  theora_comment_init(&o.comment);
  o.syncInit = true;
  if (!ReadHeaders()) {
    Close();
    return 0;
  }
  const theora_info& info = o.info;
  // A damaged header can carry a zero rate or picture; such a stream is refused.
  if (info.fps_numerator == 0 || info.fps_denominator == 0 || info.frame_width == 0 ||
      info.frame_height == 0 || info.offset_x + info.frame_width > info.width ||
      info.offset_y + info.frame_height > info.height) {
    Close();
    return 0;
  }
  if (theora_decode_init(&o.state, &o.info) != 0) {
    // Going on would decode with a state that was never made.
    if (mChecked) Trace("TVideoWindow : error theora_decode_init()");
    Close();
    return 0;
  }
  mDecoding = true;
  if (mChecked) Trace("TVideoWindow : init complete");
  mFormat.fps = float(info.fps_numerator) / float(info.fps_denominator);
  Trace(str::Printf("Ogg logical stream %lx is Theora %dx%d %.02f fps video\nEncoded frame content is %dx%d with "
                    "%dx%d offset",
                    static_cast<long>(o.stream.serialno), int(info.width), int(info.height), double(mFormat.fps),
                    int(info.frame_width), int(info.frame_height), int(info.offset_x), int(info.offset_y)));
  mFormat.frameWidth = int(info.frame_width);
  mFormat.frameHeight = int(info.frame_height);
  mFormat.offsetX = int(info.offset_x);
  mFormat.offsetY = int(info.offset_y);
  // libtheora refuses the reserved format in the headers, so any other is 4:2:0.
  mFormat.chroma = info.pixelformat == OC_PF_422 ? 2 : info.pixelformat == OC_PF_444 ? 3 : 0;
  HandPagesToStream();
  return mFormat.fps;
}

void TVideoDecoder::HandPagesToStream() {
  // Pages of the other logical streams are refused by the stream.
  int r;
  while ((r = ogg_sync_pageout(&mOgg->sync, &mOgg->page)) != 0) {
    if (r > 0) ogg_stream_pagein(&mOgg->stream, &mOgg->page);
  }
}

bool TVideoDecoder::ReadHeaders() {
  TOgg& o = *mOgg;
  int headers = 0;
  // The first page of each logical stream: the first one whose first packet
  // is a Theora header is the movie's stream.
  bool scanning = true;
  while (scanning && ReadChunk(true) > 0) {
    int r;
    while (scanning && (r = ogg_sync_pageout(&o.sync, &o.page)) != 0) {
      if (r < 0) continue;  // bytes skipped to find the next page
      if (!ogg_page_bos(&o.page)) {
        if (o.haveStream) ogg_stream_pagein(&o.stream, &o.page);
        scanning = false;
        break;
      }
      ogg_stream_state test;
      ogg_stream_init(&test, ogg_page_serialno(&o.page));
      ogg_stream_pagein(&test, &o.page);
      if (!o.haveStream && ogg_stream_packetout(&test, &o.packet) == 1 &&
          theora_decode_header(&o.info, &o.comment, &o.packet) >= 0) {
        std::memcpy(&o.stream, &test, sizeof(test));
        o.haveStream = true;
        headers = 1;
      } else {
        ogg_stream_clear(&test);
      }
    }
  }
  if (!o.haveStream) return false;
  // The comment and set-up headers.
  while (headers == 1 || headers == 2) {
    const int r = ogg_stream_packetout(&o.stream, &o.packet);
    if (r < 0) {
      if (mChecked) Trace(str::Printf("TVideoWindow : error ogg_stream_packetout() %d", r));
      return false;
    }
    if (r == 0) {
      const int p = ogg_sync_pageout(&o.sync, &o.page);
      if (p > 0) {
        ogg_stream_pagein(&o.stream, &o.page);
      } else if (p == 0) {
        const int got = ReadChunk(true);
        if (mChecked) Trace(str::Printf("TVideoWindow : read %d bytes", got));
        if (got == 0) return false;
      }
      continue;
    }
    const int h = theora_decode_header(&o.info, &o.comment, &o.packet);
    if (h != 0) {
      if (mChecked) Trace(str::Printf("TVideoWindow : error theora_decode_header() %d", h));
      return false;
    }
    ++headers;
  }
  return true;
}

void TVideoDecoder::TakePicture() {
  // Before the first decoded packet the decoder has no picture to give.
  if (!mDecodedAny) return;
  yuv_buffer& b = mOgg->buffer;
  if (theora_decode_YUVout(&mOgg->state, &b) != 0) {
    if (mChecked) Trace("decode error");
    return;
  }
  mPicture.yWidth = b.y_width;
  mPicture.yHeight = b.y_height;
  mPicture.yStride = b.y_stride;
  mPicture.uvWidth = b.uv_width;
  mPicture.uvHeight = b.uv_height;
  mPicture.uvStride = b.uv_stride;
  mPicture.y = b.y;
  mPicture.u = b.u;
  mPicture.v = b.v;
}

const TVideoPicture& TVideoDecoder::EndOfMovie() {
  mPicture.yStride = 0;
  mPicture.ended = true;
  return mPicture;
}

const TVideoPicture& TVideoDecoder::NextFrame(bool* repeated) {
  if (repeated) *repeated = false;
  if (!mDecoding) return EndOfMovie();
  TOgg& o = *mOgg;
  if (ogg_stream_packetout(&o.stream, &o.packet) > 0) {
    // A refused packet leaves the previous picture in place.
    if (theora_decode_packetin(&o.state, &o.packet) == 0) mDecodedAny = true;
    TakePicture();
  } else {
    if (ReadChunk(false) == 0) return EndOfMovie();
    HandPagesToStream();
    TakePicture();
  }
  const bool same = mPicture.y == mPrevious.y && mPicture.u == mPrevious.u && mPicture.v == mPrevious.v &&
                    mPicture.yStride == mPrevious.yStride && mPicture.uvStride == mPrevious.uvStride;
  if (repeated) *repeated = same;
  mPrevious = mPicture;
  return mPicture;
}

void YuvToRgb(uint8_t y, uint8_t cb, uint8_t cr, uint8_t* red, uint8_t* green, uint8_t* blue) {
  const uint32_t rgb = Rgb601(y, int(cb) - 128, int(cr) - 128);
  *red = static_cast<uint8_t>(rgb >> 16);
  *green = static_cast<uint8_t>(rgb >> 8);
  *blue = static_cast<uint8_t>(rgb);
}

void ConvertPicture(const TVideoPicture& picture, const TVideoFormat& format, uint32_t* pixels, int pitch) {
  if (!picture.y || !picture.u || !picture.v || picture.yStride == 0 || picture.uvWidth <= 0 ||
      picture.uvHeight <= 0)
    return;
  // The picture starts at the stream's offsets: read from the planes' corner
  // it showed the encoder's padding and lost as much of its far edges.
  const int xShift = format.chroma == 3 ? 0 : 1;
  const int yShift = format.chroma == 0 ? 1 : 0;
  // Only what the planes hold: a damaged stream cannot make the loops read
  // outside them.
  const int width = std::min({format.frameWidth, picture.yWidth - format.offsetX,
                              (picture.uvWidth << xShift) - format.offsetX});
  const int height = std::min({format.frameHeight, picture.yHeight - format.offsetY,
                               (picture.uvHeight << yShift) - format.offsetY});
  for (int y = 0; y < height; ++y) {
    const int py = y + format.offsetY;
    const uint8_t* luma = picture.y + py * picture.yStride + format.offsetX;
    const int chromaRow = (py >> yShift) * picture.uvStride;
    const uint8_t* cbRow = picture.u + chromaRow;
    const uint8_t* crRow = picture.v + chromaRow;
    uint32_t* out = pixels + y * pitch;
    for (int x = 0; x < width; ++x) {
      const int cx = (x + format.offsetX) >> xShift;
      out[x] = Rgb601(luma[x], int(cbRow[cx]) - 128, int(crRow[cx]) - 128);
    }
  }
}

}  // namespace LS50
