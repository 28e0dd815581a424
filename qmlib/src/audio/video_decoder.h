#pragma once
// Decoding of the pictures of an Ogg Theora movie, read through the engine's
// file layer 131072 bytes at a time; other logical streams of the file (a
// Vorbis sound track) are skipped. One decoder per video window; main thread
// only. The Ogg and Theora states live in the source file so that users of
// this header do not see libogg or libtheora.

#include <cstdint>
#include <memory>

#include "core/files/file.h"
#include "core/base/str.h"

namespace LS50 {

// One decoded picture as the decoder holds it: the luma and chroma planes of
// the whole encoded frame, rows from the top. The planes belong to the
// decoder and stay valid until its next step. At the end of the movie ended
// is set and the luma stride is 0; a null luma plane means no picture yet.
struct TVideoPicture {
  bool ended = false;
  int yWidth = 0, yHeight = 0, yStride = 0;
  int uvWidth = 0, uvHeight = 0, uvStride = 0;
  const uint8_t* y = nullptr;
  const uint8_t* u = nullptr;
  const uint8_t* v = nullptr;
};

// The stream's picture geometry after a successful Open.
struct TVideoFormat {
  int frameWidth = 0, frameHeight = 0;    // the picture shown
  int offsetX = 0, offsetY = 0;           // where it lies in the planes, from the top left
  int chroma = 0;                          // 0 4:2:0, 2 4:2:2, 3 4:4:4
  float fps = 0;
};

class TVideoDecoder {
 public:
  // checked: the decoder of a TVideoWindow2, which writes the header and step
  // lines and compares each picture with the previous one.
  explicit TVideoDecoder(bool checked = false);
  ~TVideoDecoder();
  TVideoDecoder(const TVideoDecoder&) = delete;
  TVideoDecoder& operator=(const TVideoDecoder&) = delete;

  // Opens a movie by virtual file name (a movie open before is closed
  // first). Frames per second, 0 when the file cannot be played.
  float Open(const str& name);
  // One step: decodes at most one packet. repeated (may be null) tells
  // whether the picture is the previous step's again; never at the end.
  const TVideoPicture& NextFrame(bool* repeated = nullptr);

  bool IsOpen() const { return mDecoding; }
  const TVideoFormat& GetFormat() const { return mFormat; }

 private:
  struct TOgg;
  // Reads the next 131072 bytes into the sync layer; the count read.
  int ReadChunk(bool inHeaders);
  bool ReadHeaders();
  void HandPagesToStream();
  void TakePicture();
  const TVideoPicture& EndOfMovie();
  void Close();

  std::unique_ptr<TOgg> mOgg;
  TFile mFile;
  TVideoFormat mFormat;
  TVideoPicture mPicture;
  TVideoPicture mPrevious;  // the checked decoder's copy for the repeat check
  bool mChecked;
  bool mDecoding = false;   // the Theora decoder is initialised
  bool mDecodedAny = false; // a packet has been decoded since Open
};

// BT.601 studio range to full-range RGB, in integers.
void YuvToRgb(uint8_t y, uint8_t cb, uint8_t cr, uint8_t* red, uint8_t* green, uint8_t* blue);

// Converts the shown part of a picture into 32-bit pixels (alpha 255);
// pitch in pixels. Rows and columns that the planes do not hold are left
// alone.
void ConvertPicture(const TVideoPicture& picture, const TVideoFormat& format, uint32_t* pixels, int pitch);

}  // namespace LS50
