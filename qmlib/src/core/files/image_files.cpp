/*
 * Decodes JPEG, JPEG-2000 and PNG files into 32-bit pixels, encodes JPEG and PNG, and reads a
 * picture's size from its header alone. The JPEG and JPEG-2000 readers open the file through
 * TFile, read the header, weigh the claimed size against the file's length, and only then allocate
 * and decode. Library errors end as text in a per-call state struct, and the outer function cleans
 * up before it logs one line. The PNG functions hand over to LoadPngImage and SavePngImage. Each
 * reader allocates in its own way, so its pixels must go back to the matching Free function.
 */
#include "core/files/image_files.h"

// JPEG-2000 through OpenJPEG: JasPer is not packaged for Debian 12.
#include <openjpeg.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/files/file.h"
#include "core/base/str.h"
#include "render/image_codec.h"

namespace LS50 {

namespace {

// ------------------------------------------------------------- JPEG ---

// Library messages are kept, not printed at once: a failed read ends in one
// line that names the file and the reason.
struct JpegError {
  // Must stay the first member: the library only knows cinfo->err, a pointer to this part, and the
  // handlers cast it back to the whole JpegError.
  jpeg_error_mgr pub;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void JpegKeepMessage(j_common_ptr cinfo) {
  auto* error = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, error->message);
}

// The library requires that error_exit does not return. The jump lands at the latest setjmp on
// this state, so the function that made that setjmp must still be running.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  JpegKeepMessage(cinfo);
  longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// The standard handlers are filled in first, then two are replaced; in the other order
// jpeg_std_error would overwrite them. The message starts empty because callers take a non-empty
// one as "the library said something".
void InitJpegError(JpegError* error) {
  jpeg_std_error(&error->pub);
  error->pub.error_exit = JpegErrorExit;
  error->pub.output_message = JpegKeepMessage;
  error->message[0] = 0;
}

struct JpegReadState {
  jpeg_decompress_struct cinfo;
  JpegError error;
  TFile* file = nullptr;
  unsigned char* pixels = nullptr;

  // False when the file cannot be opened; else Close must follow.
  bool Open(const char* name) {
    file = FileOpen(name, kFileRead);
    if (!file) return false;
    // The error manager has to be in place before jpeg_create_decompress, which keeps this pointer
    // and reports through it.
    cinfo.err = &error.pub;
    InitJpegError(&error);
    jpeg_create_decompress(&cinfo);
    return true;
  }
  void Close() {
    jpeg_destroy_decompress(&cinfo);
    FileClose(file);
  }
};

bool ReadJpegHeader(JpegReadState* s) {
  // Returns 0 when first called; a library error during the calls below comes back here with 1 and
  // becomes a plain false.
  if (setjmp(s->error.jump)) return false;
  s->cinfo.mem->max_memory_to_use = 16777216;
  JpegFileSource(&s->cinfo, s->file);
  jpeg_read_header(&s->cinfo, TRUE);
  return true;
}

// Leaves all cleanup to ReadJpeg. The pixel buffer hangs on the state, not on a local variable, so
// it can still be found and freed after a jump out of the library.
bool DecodeJpeg(JpegReadState* s, int* width, int* height) {
  if (!ReadJpegHeader(s)) return false;
  // A fresh jump target is needed: the one set in ReadJpegHeader died when that function returned,
  // and jumping to it would be undefined.
  if (setjmp(s->error.jump)) return false;
  if (const char* why = ImplausiblePictureSize(s->cinfo.image_width, s->cinfo.image_height,
                                               uint64_t(s->file->Size()), kJpegPixelsPerByte)) {
    std::snprintf(s->error.message, sizeof s->error.message, "%s", why);
    return false;
  }
  // Debian's libjpeg-turbo delivers 3-byte RGB for JCS_RGB; its BGRA extension gives B, G, R, A with A = 255.
  s->cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&s->cinfo);
  // The output size is valid only after jpeg_start_decompress. Four bytes per pixel and no
  // padding: a picture 100 wide has rows of 400 bytes.
  const size_t rowBytes = size_t(s->cinfo.output_width) * 4;
  s->pixels = new (std::nothrow) unsigned char[rowBytes * s->cinfo.output_height];
  if (!s->pixels) {
    std::snprintf(s->error.message, sizeof s->error.message, "out of memory");
    return false;
  }
  // The library advances output_scanline itself, so the row address is worked out anew from it on
  // each turn.
  while (s->cinfo.output_scanline < s->cinfo.output_height) {
    JSAMPROW row = s->pixels + rowBytes * s->cinfo.output_scanline;
    jpeg_read_scanlines(&s->cinfo, &row, 1);
  }
  jpeg_finish_decompress(&s->cinfo);
  // A file cut short decodes to grey at its end; refuse it rather than show it.
  if (JpegSourceTruncated(&s->cinfo)) return false;
  *width = int(s->cinfo.output_width);
  *height = int(s->cinfo.output_height);
  return true;
}

struct JpegWriteState {
  jpeg_compress_struct cinfo;
  JpegError error;
};

bool EncodeJpeg(JpegWriteState* s, TFile* file, float quality, int width, int height, int rowBytes,
                const void* pixels) {
  // Any library error below returns here as false; WriteJpeg then destroys the compressor and
  // closes the file, just as after success.
  if (setjmp(s->error.jump)) return false;
  JpegFileDestination(&s->cinfo, file);
  s->cinfo.image_width = JDIMENSION(width);
  s->cinfo.image_height = JDIMENSION(height);
  s->cinfo.input_components = 4;
  // Debian's libjpeg-turbo takes 3-byte RGB for JCS_RGB; its BGRA extension reads our pixels as they are.
  s->cinfo.in_color_space = JCS_EXT_BGRA;
  // The input colour space must be set before this call, which derives the file's colour space
  // from it. Quality comes after, since the defaults would reset it.
  jpeg_set_defaults(&s->cinfo);
  // The cast drops the fraction: 0.75 gives 75, and 0.755 gives 75 as well.
  jpeg_set_quality(&s->cinfo, int(quality * 100), TRUE);
  jpeg_start_compress(&s->cinfo, TRUE);
  while (s->cinfo.next_scanline < s->cinfo.image_height) {
    // Steps by the caller's row length, which may be larger than width x 4, so padding at a row's
    // end is skipped. The cast only meets the library's parameter type; the pixels are not
    // changed.
    auto row = const_cast<JSAMPROW>(static_cast<const JSAMPLE*>(pixels) + size_t(rowBytes) * s->cinfo.next_scanline);
    jpeg_write_scanlines(&s->cinfo, &row, 1);
  }
  jpeg_finish_compress(&s->cinfo);
  // A short write would otherwise report a truncated file as saved.
  return !JpegDestinationFailed(&s->cinfo);
}

// ------------------------------------------------------- JPEG-2000 ---

OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T n, void* file) {
  int got = FileRead(static_cast<TFile*>(file), buffer, int(n));
  // OpenJPEG expects -1, not 0, at the end of the data or on failure.
  return got > 0 ? OPJ_SIZE_T(got) : OPJ_SIZE_T(-1);
}

// The distance really moved is measured, because a seek may stop short: TFlatFile::Seek puts a
// target past the member at its end. Ten bytes before the end, a skip of 50 moves 10 and is
// reported as failed.
OPJ_OFF_T StreamSkip(OPJ_OFF_T n, void* file) {
  auto* f = static_cast<TFile*>(file);
  const int64_t before = FileTell(f);
  FileSeek(f, int64_t(n), kSeekCurrent);
  const int64_t moved = FileTell(f) - before;
  return moved == int64_t(n) ? n : OPJ_OFF_T(-1);
}

OPJ_BOOL StreamSeek(OPJ_OFF_T offset, void* file) {
  auto* f = static_cast<TFile*>(file);
  FileSeek(f, int64_t(offset), kSeekStart);
  return FileTell(f) == int64_t(offset) ? OPJ_TRUE : OPJ_FALSE;
}

// One component's value at an image pixel, scaled to 8 bits: precision
// above 8 bits is shifted down (a shift left by a negative count is
// undefined), below 8 shifted up. Subsampled components repeat their samples.
int ComponentValue(const opj_image_t* image, const opj_image_comp_t& c, int x, int y) {
  // A spacing of 0 in a damaged header would divide by zero, so it counts as 1.
  const OPJ_UINT32 dx = c.dx ? c.dx : 1, dy = c.dy ? c.dy : 1;
  // Maps the pixel to a sample through the image's origin and the component's spacing. With both
  // origins 0 and dx = 2, pixels 4 and 5 both read column 2.
  int cx = int((image->x0 + OPJ_UINT32(x)) / dx) - int(c.x0);
  int cy = int((image->y0 + OPJ_UINT32(y)) / dy) - int(c.y0);
  // Held inside the component's samples: rounding or a component smaller than the image could
  // otherwise index past its data. Needs w and h of at least 1, which Jpeg2000Usable checks.
  cx = cx < 0 ? 0 : (cx >= int(c.w) ? int(c.w) - 1 : cx);
  cy = cy < 0 ? 0 : (cy >= int(c.h) ? int(c.h) - 1 : cy);
  int v = c.data[size_t(cy) * c.w + size_t(cx)];
  // Signed samples centre on zero: lifted, else their dark half came out as wrapped bytes.
  if (c.sgnd) v += 1 << (c.prec - 1);
  // A 12-bit 4095 becomes 4095 >> 4 = 255, and 2048 becomes 128.
  v = c.prec > 8 ? v >> (c.prec - 8) : v << (8 - c.prec);
  // Decoded samples can lie outside their nominal range; clamped, they do not wrap around when cut
  // to a byte.
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// A component flagged as alpha wins; without one, the first component after the colours is taken.
// Four components with three colours give index 3, two with one colour give 1, three with three
// colours give -1 for no alpha.
int FindAlphaComponent(const opj_image_t* image, int colourComponents) {
  for (OPJ_UINT32 i = 0; i < image->numcomps; ++i)
    if (image->comps[i].alpha) return int(i);
  return int(image->numcomps) > colourComponents ? colourComponents : -1;
}

// The slot must hold at least 200 bytes, as TJpeg2000Reader::message does. A later error
// overwrites an earlier one.
void KeepOpenJpegMessage(const char* message, void* slot) {
  std::snprintf(static_cast<char*>(slot), 200, "%s", message);
  // The library ends its messages with a new line.
  char* text = static_cast<char*>(slot);
  size_t n = std::strlen(text);
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) text[--n] = 0;
}

// Mends reads of components the decoder left without data or with a shift
// out of range (a damaged file).
bool Jpeg2000Usable(const opj_image_t* image) {
  if (!image || image->numcomps == 0 || image->x1 <= image->x0 || image->y1 <= image->y0) return false;
  for (OPJ_UINT32 i = 0; i < image->numcomps; ++i) {
    const opj_image_comp_t& c = image->comps[i];
    // A precision of at most 31 keeps the shift that lifts signed samples in ComponentValue within
    // an int.
    if (!c.data || c.w == 0 || c.h == 0 || c.prec < 1 || c.prec > 31) return false;
  }
  return true;
}

// Expects an image that passed Jpeg2000Usable. The caller owns the result, allocated as int[];
// nullptr means out of memory.
int* Jpeg2000ToBgra(const opj_image_t* image, int w, int h, bool* hasAlpha) {
  auto* out = new (std::nothrow) int[size_t(w) * size_t(h)];
  if (!out) return nullptr;
  // One or two components count as grey unless the file says sRGB; the second is then usually
  // alpha.
  const bool grey = image->color_space == OPJ_CLRSPC_GRAY ||
                    (image->numcomps <= 2 && image->color_space != OPJ_CLRSPC_SRGB);
  const int colourComponents = grey ? 1 : 3;
  const int alpha = FindAlphaComponent(image, colourComponents);
  const int n = int(image->numcomps);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned r, g, b;
      if (grey) {
        r = g = b = unsigned(ComponentValue(image, image->comps[0], x, y));
      } else {
        r = unsigned(ComponentValue(image, image->comps[0], x, y));
        // A colour that is absent, or whose place is held by the alpha component, becomes 0 so
        // that alpha does not show up as green or blue.
        g = n > 1 && alpha != 1 ? unsigned(ComponentValue(image, image->comps[1], x, y)) : 0;
        b = n > 2 && alpha != 2 ? unsigned(ComponentValue(image, image->comps[2], x, y)) : 0;
      }
      unsigned a = alpha >= 0 ? unsigned(ComponentValue(image, image->comps[alpha], x, y)) : 255;
      // Byte order B, G, R, A in memory.
      auto* p = reinterpret_cast<unsigned char*>(&out[size_t(y) * size_t(w) + size_t(x)]);
      p[0] = static_cast<unsigned char>(b);
      p[1] = static_cast<unsigned char>(g);
      p[2] = static_cast<unsigned char>(r);
      p[3] = static_cast<unsigned char>(a);
    }
  *hasAlpha = alpha >= 0;
  return out;
}

// A JPEG-2000 file opened up to its header; everything is let go at the end.
struct TJpeg2000Reader {
  TFile* file = nullptr;
  opj_stream_t* stream = nullptr;
  opj_codec_t* codec = nullptr;
  opj_image_t* image = nullptr;
  char message[200] = "";

  TJpeg2000Reader() = default;
  // Not copyable: two readers with the same handles would release them twice. The error handler
  // also keeps a pointer to this object's message.
  TJpeg2000Reader(const TJpeg2000Reader&) = delete;
  TJpeg2000Reader& operator=(const TJpeg2000Reader&) = delete;
  ~TJpeg2000Reader() {
    if (image) opj_image_destroy(image);
    if (codec) opj_destroy_codec(codec);
    // The stream reads through the file, so it goes before the file is closed.
    if (stream) opj_stream_destroy(stream);
    FileClose(file);
  }

  // False when the file is missing or no JP2 or JPC stream (logged when
  // told to).
  bool Open(const char* name, bool logNoStream = true) {
    file = FileOpen(name, kFileRead);
    if (!file) return false;
    // Zero-filled, so that a file shorter than 12 bytes is compared against zeros and not against
    // leftover stack contents.
    unsigned char magic[12] = {};
    FileRead(file, magic, sizeof magic);
    // The codec parses the signature itself and needs the stream from its first byte.
    FileSeek(file, 0, kSeekStart);
    static const unsigned char kJp2[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    static const unsigned char kJpc[4] = {0xFF, 0x4F, 0xFF, 0x51};
    const OPJ_CODEC_FORMAT format = std::memcmp(magic, kJp2, 12) == 0  ? OPJ_CODEC_JP2
                                    : std::memcmp(magic, kJpc, 4) == 0 ? OPJ_CODEC_J2K
                                                                       : OPJ_CODEC_UNKNOWN;
    if (format == OPJ_CODEC_UNKNOWN) {
      if (logNoStream) Trace(str::Printf("Could not decode the JPEG-2000 file %s (not a JP2 or JPC stream)", name));
      FileClose(file);
      // Cleared so that the destructor does not close it again, and so that ReadJpeg2000 does not
      // log a second line for this file.
      file = nullptr;
      return false;
    }
    stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    // No free function is given: the file stays with the reader, whose destructor closes it.
    opj_stream_set_user_data(stream, file, nullptr);
    opj_stream_set_user_data_length(stream, OPJ_UINT64(file->Size()));
    opj_stream_set_read_function(stream, StreamRead);
    opj_stream_set_skip_function(stream, StreamSkip);
    opj_stream_set_seek_function(stream, StreamSeek);
    codec = opj_create_decompress(format);
    opj_set_error_handler(codec, KeepOpenJpegMessage, message);
    return true;
  }

  // Needs a successful Open. The image is stored in the member, so the destructor frees it
  // whatever happens later.
  bool ReadHeader() {
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    return opj_setup_decoder(codec, &params) && opj_read_header(stream, codec, &image) && image;
  }
  // The picture spans x0 to x1: 100 to 740 is 640 wide. Both are unsigned, so a reversed pair
  // would wrap to a huge number; it gives 0 instead.
  uint64_t Width() const { return image->x1 > image->x0 ? image->x1 - image->x0 : 0; }
  uint64_t Height() const { return image->y1 > image->y0 ? image->y1 - image->y0 : 0; }
};

}  // namespace

// Mends unsafe input: a forged header asked for gigabytes before a pixel was read.
const char* ImplausiblePictureSize(uint64_t width, uint64_t height, uint64_t fileBytes, uint64_t pixelsPerByte) {
  // Sides are checked first, which bounds the product below to 16384 x 16384.
  if (width > kMaxPictureSide || height > kMaxPictureSide) return "larger than any texture";
  // At 4096 pixels per byte, a file of 1000 bytes may claim 2048 x 2000 pixels, exactly the limit,
  // but not 2048 x 2001.
  if (width * height > fileBytes * pixelsPerByte) return "more pixels than the file can hold";
  return nullptr;
}

bool ReadJpeg(const char* name, void** pixels, int* width, int* height) {
  JpegReadState s;
  if (!s.Open(name)) return false;
  int w = 0, h = 0;
  const bool ok = DecodeJpeg(&s, &w, &h);
  s.Close();
  // The buffer may be half filled or never allocated; delete[] accepts both. The outputs are left
  // untouched on failure.
  if (!ok) {
    delete[] s.pixels;
    Trace(str::Printf("Could not decode the JPEG file %s (%s)", name,
                      s.error.message[0] ? s.error.message : "cut short"));
    return false;
  }
  // A message after success is a library warning: the picture is still delivered and the warning
  // logged.
  if (s.error.message[0]) Trace(str::Printf("%s", s.error.message));
  *pixels = s.pixels;
  *width = w;
  *height = h;
  return true;
}

void FreeJpegPixels(void* pixels) { delete[] static_cast<unsigned char*>(pixels); }

bool WriteJpeg(const char* name, float quality, int width, int height, int rowBytes, const void* pixels) {
  // Rows shorter than the width made the library read past the pixels.
  if (!name || !pixels || width <= 0 || height <= 0 || rowBytes < width * 4) return false;
  TFile* file = FileOpen(name, kFileWrite);
  if (!file) return false;
  JpegWriteState s;
  s.cinfo.err = &s.error.pub;
  // The library's own fatal-error path ends the process: a failed write returns false.
  InitJpegError(&s.error);
  jpeg_create_compress(&s.cinfo);
  const bool ok = EncodeJpeg(&s, file, quality, width, height, rowBytes, pixels);
  jpeg_destroy_compress(&s.cinfo);
  FileClose(file);
  if (!ok) Trace(str::Printf("Could not write the JPEG file %s", name));
  return ok;
}

bool ReadJpeg2000(const char* name, int** pixels, int* width, int* height, bool* hasAlpha) {
  TJpeg2000Reader reader;
  bool ok = reader.Open(name) && reader.ReadHeader();
  if (ok) {
    // Checked between header and decoding, because decoding allocates memory for the claimed size.
    if (const char* why = ImplausiblePictureSize(reader.Width(), reader.Height(), uint64_t(reader.file->Size()),
                                                 kJpegPixelsPerByte)) {
      std::snprintf(reader.message, sizeof reader.message, "%s", why);
      ok = false;
    }
  }
  opj_image_t* image = reader.image;
  ok = ok && opj_decode(reader.codec, reader.stream, image) && opj_end_decompress(reader.codec, reader.stream) &&
       Jpeg2000Usable(image);
  int* out = nullptr;
  bool alpha = false;
  // The size check above has limited both sides to kMaxPictureSide, so they fit an int.
  const int w = ok ? int(reader.Width()) : 0, h = ok ? int(reader.Height()) : 0;
  if (ok) ok = (out = Jpeg2000ToBgra(image, w, h, &alpha)) != nullptr;
  if (!ok) {
    // Without a file, Open has failed: either the file could not be opened, or Open has already
    // logged the reason.
    if (reader.file)
      Trace(str::Printf("Could not decode the JPEG-2000 file %s (%s)", name,
                        reader.message[0] ? reader.message : "corrupt"));
    return false;
  }
  *pixels = out;
  *width = w;
  *height = h;
  *hasAlpha = alpha;
  return true;
}

// The extension is matched in lower case and anywhere in the name, PNG first. The size is what the
// header claims; ImplausiblePictureSize is not applied here.
bool ReadPictureSize(const char* name, int* width, int* height) {
  const std::string text = name ? name : "";
  uint64_t w = 0, h = 0;
  if (text.find(".png") != std::string::npos) {
    // The signature, then the header chunk: its length, "IHDR", width and
    // height (big-endian).
    unsigned char head[24] = {};
    TFile* file = FileOpen(name, kFileRead);
    if (!file) return false;
    const bool read = FileRead(file, head, sizeof head) == int(sizeof head);
    FileClose(file);
    if (!read || png_sig_cmp(head, 0, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    // Widened before shifting, so a high first byte cannot reach a sign bit. Bytes 0, 0, 4, 0 give
    // 1024.
    w = uint64_t(head[16]) << 24 | uint64_t(head[17]) << 16 | uint64_t(head[18]) << 8 | head[19];
    h = uint64_t(head[20]) << 24 | uint64_t(head[21]) << 16 | uint64_t(head[22]) << 8 | head[23];
  } else if (text.find(".jpg") != std::string::npos) {
    JpegReadState s;
    if (!s.Open(name)) return false;
    const bool ok = ReadJpegHeader(&s);
    w = s.cinfo.image_width;
    h = s.cinfo.image_height;
    s.Close();
    if (!ok) return false;
  } else if (text.find(".jp2") != std::string::npos) {
    TJpeg2000Reader reader;
    if (!reader.Open(name, false) || !reader.ReadHeader()) return false;
    w = reader.Width();
    h = reader.Height();
  } else {
    return false;
  }
  // One side beyond int sets both to the largest int: the result cannot turn negative and stays
  // far above kMaxPictureSide, so a caller's limit still catches it.
  if (w > uint64_t(INT32_MAX) || h > uint64_t(INT32_MAX)) w = h = uint64_t(INT32_MAX);
  *width = int(w);
  *height = int(h);
  return true;
}

void FreeJpeg2000Pixels(void* pixels) { delete[] static_cast<int*>(pixels); }

bool ReadPng(const char* name, void** pixels, int* width, int* height, int* /*format*/, int* extra) {
  // The caller's pixel pointer is set only on success; width, height and extra go straight to
  // LoadPngImage.
  unsigned char* data = nullptr;
  int channels = 0;
  if (!LoadPngImage(name, &data, width, height, &channels, nullptr, extra, nullptr, nullptr, false)) return false;
  *pixels = data;
  return true;
}

// PNG pixels are released with free, unlike the new[] buffers of the other two readers, so the
// Free functions cannot be swapped.
void FreePngPixels(void* pixels) { std::free(pixels); }

bool WritePng(const char* name, const void* pixels, int width, int height, int rowBytes) {
  return SavePngImage(name, pixels, width, height, rowBytes) != 0;
}

}  // namespace LS50
