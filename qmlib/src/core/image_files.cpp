/*
 * Decodes JPEG, JPEG-2000 and PNG files into pixel blocks and encodes JPEG and PNG, with libjpeg
 * and OpenJPEG working on engine file handles. The JPEG and JPEG-2000 readers deliver four bytes
 * per pixel in the order B, G, R, A and set their outputs only on success. A caller owns the block
 * it receives and must release it with the Free function of the same format, because the three are
 * allocated differently. A libjpeg error while decoding comes back by longjmp, whereas OpenJPEG
 * reports failure through return values.
 */
#include "core/image_files.h"

#include <openjpeg.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "core/file.h"
#include "core/str.h"
#include "render/image_codec.h"

namespace LS50 {

namespace {

// ------------------------------------------------------------- JPEG ---

struct JpegError {
  // Must stay the first member: JpegErrorExit gets a pointer to pub and casts it to the whole
  // JpegError to reach jump.
  jpeg_error_mgr pub;
  jmp_buf jump;
};

// libjpeg requires that error_exit does not return. This one logs the message, then jumps to the
// setjmp in DecodeJpeg instead of ending the process as the library's default does.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

void JpegOutputMessage(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  Trace(str(text));
}

// Lives in ReadJpeg's frame, not in DecodeJpeg's, so that pixels keeps a definite value after a
// longjmp and can still be freed.
struct JpegReadState {
  jpeg_decompress_struct cinfo;
  JpegError error;
  TFile* file = nullptr;
  unsigned char* pixels = nullptr;
};

bool DecodeJpeg(JpegReadState* s, int* width, int* height) {
  // An error in a libjpeg call below arrives here as a second, nonzero return. The function leaves
  // everything in s for ReadJpeg to release.
  if (setjmp(s->error.jump)) return false;
  s->cinfo.mem->max_memory_to_use = 16777216;
  JpegFileSource(&s->cinfo, s->file);
  jpeg_read_header(&s->cinfo, TRUE);
  // Has to follow jpeg_read_header, which sets the default output colour space, and precede
  // jpeg_start_decompress, which acts on it.
  s->cinfo.out_color_space = JCS_EXT_BGRA;  // B, G, R, A with A = 255
  jpeg_start_decompress(&s->cinfo);
  const size_t rowBytes = size_t(s->cinfo.output_width) * 4;
  s->pixels = new unsigned char[rowBytes * s->cinfo.output_height];
  // jpeg_read_scanlines advances output_scanline itself, so the row address is worked out anew
  // from it on each pass.
  while (s->cinfo.output_scanline < s->cinfo.output_height) {
    JSAMPROW row = s->pixels + rowBytes * s->cinfo.output_scanline;
    jpeg_read_scanlines(&s->cinfo, &row, 1);
  }
  jpeg_finish_decompress(&s->cinfo);
  *width = int(s->cinfo.output_width);
  *height = int(s->cinfo.output_height);
  return true;
}

// ------------------------------------------------------- JPEG-2000 ---

OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T n, void* file) {
  // OpenJPEG takes -1 as the end of the stream, so a read of zero bytes must not be passed on as
  // 0.
  int got = FileRead(static_cast<TFile*>(file), buffer, int(n));
  return got > 0 ? OPJ_SIZE_T(got) : OPJ_SIZE_T(-1);
}

OPJ_OFF_T StreamSkip(OPJ_OFF_T n, void* file) {
  auto* f = static_cast<TFile*>(file);
  FileSeek(f, int(n), SEEK_CUR);
  return n;
}

OPJ_BOOL StreamSeek(OPJ_OFF_T offset, void* file) {
  auto* f = static_cast<TFile*>(file);
  FileSeek(f, int(offset), SEEK_SET);
  // Success is judged by where the file ended up, not by the seek call.
  return FileTell(f) == int(offset) ? OPJ_TRUE : OPJ_FALSE;
}

// One component's value at a pixel, scaled to 8 bits; subsampled components
// are upsampled by repeating their samples.
int ComponentValue(const opj_image_comp_t& c, int x, int y) {
  // With dx = 2, pixels 4 and 5 both use sample 2. If the component is only 2 samples wide, the
  // clamp below takes sample 1 instead of reading past the row.
  int cx = int(OPJ_UINT32(x) / (c.dx ? c.dx : 1)), cy = int(OPJ_UINT32(y) / (c.dy ? c.dy : 1));
  if (cx >= int(c.w)) cx = int(c.w) - 1;
  if (cy >= int(c.h)) cy = int(c.h) - 1;
  int v = c.data[size_t(cy) * c.w + size_t(cx)];
  // Moves a signed range up to start at zero: at 8 bits, -128 becomes 0 and 127 becomes 255.
  if (c.sgnd) v += 1 << (c.prec - 1);
  // A 12-bit 4095 becomes 4095 >> 4 = 255, and a 5-bit 31 becomes 31 << 3 = 248. The shift counts
  // are valid because ReadJpeg2000 admits only precisions from 1 to 31.
  v = c.prec > 8 ? v >> (c.prec - 8) : v << (8 - c.prec);
  return v & 0xFF;
}

// A component flagged as alpha wins. Failing that, the first one after the colours is taken: index
// 1 for grey with two components, index 3 for colour with four. The answer is -1 when there is
// none.
int FindAlphaComponent(const opj_image_t* image, int colourComponents) {
  for (OPJ_UINT32 i = 0; i < image->numcomps; ++i)
    if (image->comps[i].alpha) return int(i);
  return int(image->numcomps) > colourComponents ? colourComponents : -1;
}

}  // namespace

bool ReadJpeg(const char* name, void** pixels, int* width, int* height) {
  JpegReadState s;
  s.file = FileOpen(name, 0);
  if (!s.file) return false;
  // The error manager must be in place before jpeg_create_decompress, which may already report
  // through it.
  s.cinfo.err = jpeg_std_error(&s.error.pub);
  s.error.pub.error_exit = JpegErrorExit;
  s.error.pub.output_message = JpegOutputMessage;
  jpeg_create_decompress(&s.cinfo);
  int w = 0, h = 0;
  const bool ok = DecodeJpeg(&s, &w, &h);
  // Reached after success and failure alike, and done while the file that the source reads from is
  // still open.
  jpeg_destroy_decompress(&s.cinfo);
  FileClose(s.file);
  if (!ok) {
    // Null if decoding failed before the allocation, which delete[] accepts.
    delete[] s.pixels;
    return false;
  }
  *pixels = s.pixels;
  *width = w;
  *height = h;
  return true;
}

void FreeJpegPixels(void* pixels) { delete[] static_cast<unsigned char*>(pixels); }

// rowBytes is the distance between row starts, so rows may carry padding. quality is a fraction:
// 0.5 becomes libjpeg's 50.
bool WriteJpeg(const char* name, float quality, int width, int height, int rowBytes, const void* pixels) {
  TFile* file = FileOpen(name, 1);
  if (!file) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  JpegFileDestination(&cinfo, file);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = 4;
  // Set before jpeg_set_defaults, which derives the file's colour space from it. JPEG stores no
  // alpha, so the fourth byte is dropped.
  cinfo.in_color_space = JCS_EXT_BGRA;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, int(quality * 100), TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // The library's row type is not const, but compression only reads the row.
    auto row = const_cast<JSAMPROW>(static_cast<const JSAMPLE*>(pixels) + size_t(rowBytes) * cinfo.next_scanline);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Asked after the finish has flushed the last bytes and before the destroy releases what cinfo
  // holds.
  const bool failed = JpegDestinationFailed(&cinfo);
  jpeg_destroy_compress(&cinfo);
  FileClose(file);
  if (failed) Trace(str::Printf("Could not write the whole JPEG file %s.", name));
  return !failed;
}

bool ReadJpeg2000(const char* name, int** pixels, int* width, int* height, bool* hasAlpha) {
  TFile* file = FileOpen(name, 0);
  if (!file) return false;
  // Zeroed so that bytes a short file does not supply have a known value in the comparisons.
  unsigned char magic[12] = {};
  FileRead(file, magic, sizeof magic);
  // Back to the start, since the codec must see the signature too.
  FileSeek(file, 0, SEEK_SET);
  static const unsigned char kJp2[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
  static const unsigned char kJpc[4] = {0xFF, 0x4F, 0xFF, 0x51};
  OPJ_CODEC_FORMAT format = std::memcmp(magic, kJp2, 12) == 0   ? OPJ_CODEC_JP2
                            : std::memcmp(magic, kJpc, 4) == 0 ? OPJ_CODEC_J2K
                                                               : OPJ_CODEC_UNKNOWN;
  if (format == OPJ_CODEC_UNKNOWN) {
    FileClose(file);
    return false;
  }
  opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
  // The null is the stream's free callback: destroying the stream leaves the file open, and
  // FileClose below ends it.
  opj_stream_set_user_data(stream, file, nullptr);
  opj_stream_set_user_data_length(stream, OPJ_UINT64(file->Size()));
  opj_stream_set_read_function(stream, StreamRead);
  opj_stream_set_skip_function(stream, StreamSkip);
  opj_stream_set_seek_function(stream, StreamSeek);
  opj_codec_t* codec = opj_create_decompress(format);
  opj_dparameters_t params;
  opj_set_default_decoder_parameters(&params);
  opj_image_t* image = nullptr;
  // The chain stops at the first failure. image may already be set by then, so it is destroyed
  // below whatever ok says.
  bool ok = opj_setup_decoder(codec, &params) && opj_read_header(stream, codec, &image) &&
            opj_decode(codec, stream, image) && opj_end_decompress(codec, stream);
  ok = ok && image && image->numcomps > 0 && image->x1 > image->x0 && image->y1 > image->y0;
  // ComponentValue relies on these checks: it reads data unconditionally and shifts by amounts
  // taken from prec.
  for (OPJ_UINT32 i = 0; ok && i < image->numcomps; ++i)
    ok = image->comps[i].data && image->comps[i].prec >= 1 && image->comps[i].prec <= 31;
  if (ok) {
    // The image area may start away from the origin: x0 = 16 and x1 = 116 give a width of 100.
    const int w = int(image->x1 - image->x0), h = int(image->y1 - image->y0);
    // One or two components count as grey, the second then serving as alpha, unless the file says
    // sRGB.
    const bool grey = image->color_space == OPJ_CLRSPC_GRAY ||
                      (image->numcomps <= 2 && image->color_space != OPJ_CLRSPC_SRGB);
    const int colourComponents = grey ? 1 : 3;
    const int alpha = FindAlphaComponent(image, colourComponents);
    auto* out = new int[size_t(w) * size_t(h)];
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        unsigned r, g, b;
        if (grey) {
          r = g = b = unsigned(ComponentValue(image->comps[0], x, y));
        } else {
          r = unsigned(ComponentValue(image->comps[0], x, y));
          // An image marked sRGB can have fewer than three components; the absent colours become
          // 0.
          g = int(image->numcomps) > 1 ? unsigned(ComponentValue(image->comps[1], x, y)) : 0;
          b = int(image->numcomps) > 2 ? unsigned(ComponentValue(image->comps[2], x, y)) : 0;
        }
        unsigned a = alpha >= 0 ? unsigned(ComponentValue(image->comps[alpha], x, y)) : 255;
        // Byte order B, G, R, A in memory.
        unsigned char* p = reinterpret_cast<unsigned char*>(&out[size_t(y) * size_t(w) + size_t(x)]);
        p[0] = static_cast<unsigned char>(b);
        p[1] = static_cast<unsigned char>(g);
        p[2] = static_cast<unsigned char>(r);
        p[3] = static_cast<unsigned char>(a);
      }
    *pixels = out;
    *width = w;
    *height = h;
    *hasAlpha = alpha >= 0;
  }
  if (image) opj_image_destroy(image);
  opj_destroy_codec(codec);
  opj_stream_destroy(stream);
  FileClose(file);
  return ok;
}

void FreeJpeg2000Pixels(void* pixels) { delete[] static_cast<int*>(pixels); }

bool ReadPng(const char* name, void** pixels, int* width, int* height, int* /*format*/, int* extra) {
  unsigned char* data = nullptr;
  int channels = 0;
  if (!LoadPngImage(name, &data, width, height, &channels, nullptr, extra, nullptr, nullptr, false)) return false;
  *pixels = data;
  return true;
}

// PNG blocks go back through std::free, not delete[] as the other two formats do.
void FreePngPixels(void* pixels) { std::free(pixels); }

// quality is ignored, PNG being lossless; the parameter list matches WriteJpeg's.
bool WritePng(const char* name, float /*quality*/, int width, int height, int rowBytes, const void* pixels) {
  return SavePngImage(name, pixels, width, height, rowBytes) != 0;
}

}  // namespace LS50
