#include "render/image_codec.h"

#include <png.h>
#include <jerror.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/files/file.h"
#include "core/files/image_files.h"
#include "core/base/str.h"

namespace LS50 {

// ---------------------------------------------------------------- PNG ---

namespace {

// One per PNG call, so decodes on the loader thread and saves on the main
// thread never share a jump target or a message slot.
// The message is copied: libpng may build it in a frame that the long
// jump leaves.
struct PngErrorContext {
  const char* file = "";
  bool warned = false;
  char message[200] = "";
  void Keep(const char* text) { std::snprintf(message, sizeof message, "%s", text ? text : "error"); }
  const char* Or(const char* fallback) const { return message[0] ? message : fallback; }
};

struct PngReadState {
  TFile* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  unsigned char* pixels = nullptr;
  png_bytep* rows = nullptr;
  PngErrorContext error;
};

struct PngWriteState {
  TFile* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  png_bytep* rows = nullptr;
  PngErrorContext error;
};

// The library's warnings go to the log, the first of a file only (a file
// can repeat one per chunk).
void PngWarning(png_structp png, png_const_charp message) {
  auto* context = static_cast<PngErrorContext*>(png_get_error_ptr(png));
  if (!context || context->warned) return;
  context->warned = true;
  Trace(str::Printf("PNG file %s: %s", context->file, message ? message : "warning"));
}

[[noreturn]] void PngErrorJump(png_structp png, png_const_charp message) {
  auto* context = static_cast<PngErrorContext*>(png_get_error_ptr(png));
  if (context) context->Keep(message);
  png_longjmp(png, 1);
}

void PngReadData(png_structp png, png_bytep data, png_size_t length) {
  auto* file = static_cast<TFile*>(png_get_io_ptr(png));
  if (FileRead(file, data, int(length)) != int(length)) png_error(png, "Read Error");
}

void PngWriteData(png_structp png, png_bytep data, png_size_t length) {
  auto* file = static_cast<TFile*>(png_get_io_ptr(png));
  if (FileWrite(file, data, int(length)) != int(length)) png_error(png, "Write Error");
}

// The engine file is complete once it is closed; nothing to flush here.
void PngFlushData(png_structp) {}

// Everything that must survive a long jump lives in *s, not in this frame.
bool DecodePng(PngReadState* s, int* width, int* height, int* channels, int* hasAlpha) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_set_read_fn(s->png, s->file, PngReadData);
  png_set_sig_bytes(s->png, 8);
  png_read_info(s->png, s->info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colourType = 0;
  png_get_IHDR(s->png, s->info, &w, &h, &depth, &colourType, nullptr, nullptr, nullptr);
  // A header that claims more pixels than the file can hold would have us
  // allocate gigabytes: zlib packs at most about 1032:1 the raw bits.
  const uint64_t bits = uint64_t(depth > 0 ? depth : 1) * png_get_channels(s->png, s->info);
  if (const char* why = ImplausiblePictureSize(w, h, uint64_t(s->file->Size()), 1032 * 8 / bits + 1))
    png_error(s->png, why);

  if (depth == 16) png_set_strip_16(s->png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_expand(s->png);
  if (depth < 8) png_set_expand(s->png);
  if (png_get_valid(s->png, s->info, PNG_INFO_tRNS)) png_set_expand(s->png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s->png);
  *hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) ? 1 : 0;
  png_set_filler(s->png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(s->png);
  double fileGamma = 0;
  if (png_get_gAMA(s->png, s->info, &fileGamma)) png_set_gamma(s->png, 2.2, fileGamma);
  png_read_update_info(s->png, s->info);
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    // A palette with transparency has become an alpha channel.
    *hasAlpha = (png_get_color_type(s->png, s->info) & PNG_COLOR_MASK_ALPHA) ? 1 : 0;
  }
  *channels = png_get_channels(s->png, s->info);

  const size_t rowBytes = size_t(w) * 4;
  // At least one byte: an empty allocation may answer null, which is no lack of memory.
  s->pixels = static_cast<unsigned char*>(std::calloc(size_t(h) ? size_t(h) : 1, rowBytes ? rowBytes : 1));
  s->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * (h ? h : 1)));
  if (!s->pixels || !s->rows) png_error(s->png, "Visual PNG: out of memory");
  for (png_uint_32 y = 0; y < h; ++y) s->rows[y] = s->pixels + y * rowBytes;
  png_read_image(s->png, s->rows);
  png_read_end(s->png, nullptr);
  *width = int(w);
  *height = int(h);
  return true;
}

bool EncodePng(PngWriteState* s, const unsigned char* pixels, int width, int height, int rowBytes) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_set_write_fn(s->png, s->file, PngWriteData, PngFlushData);
  png_set_IHDR(s->png, s->info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(s->png, s->info);
  png_set_bgr(s->png);
  s->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * size_t(height > 0 ? height : 1)));
  if (!s->rows) {
    s->error.Keep("Visualpng: Out of memory");
    png_longjmp(s->png, 1);
  }
  for (int y = 0; y < height; ++y) s->rows[y] = const_cast<unsigned char*>(pixels) + size_t(y) * size_t(rowBytes);
  png_write_image(s->png, s->rows);
  png_write_end(s->png, nullptr);
  return true;
}

}  // namespace

int LoadPngImage(const char* name, unsigned char** pixels, int* width, int* height, int* channels,
                 unsigned int* /*background*/, int* hasAlpha, const char* /*paletteName*/,
                 unsigned char** /*palette*/, bool /*keepPalette*/) {
  if (!name) {
    if (pixels) *pixels = nullptr;
    return 0;
  }
  PngReadState s;
  s.file = FileOpen(name, kFileRead);
  png_byte signature[8];
  if (!s.file || FileRead(s.file, signature, 8) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    // A corrupt picture gets one line that names it.
    if (s.file) Trace(str::Printf("Could not decode the PNG file %s (not a PNG file)", name));
    FileClose(s.file);
    // The buffer held on entry is freed on this path too, or it would leak.
    if (pixels) {
      std::free(*pixels);
      *pixels = nullptr;
    }
    return 0;
  }
  s.error.file = name;
  // libpng accepts only its own version string, not the one of another release.
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s.error, PngErrorJump, PngWarning);
  s.info = s.png ? png_create_info_struct(s.png) : nullptr;
  int w = 0, h = 0, ch = 0, alpha = 0;
  const bool ok = s.info && DecodePng(&s, &w, &h, &ch, &alpha);
  png_destroy_read_struct(&s.png, &s.info, nullptr);
  std::free(s.rows);
  FileClose(s.file);
  // Freed on failure too: an error before the new pixels existed would leak it.
  if (pixels) std::free(*pixels);
  if (!ok) {
    std::free(s.pixels);
    if (pixels) *pixels = nullptr;
    Trace(str::Printf("Could not decode the PNG file %s (%s)", name, s.error.Or("corrupt")));
    return 0;
  }
  if (pixels) *pixels = s.pixels; else std::free(s.pixels);
  if (width) *width = w;
  if (height) *height = h;
  if (channels) *channels = ch;
  if (hasAlpha) *hasAlpha = alpha;
  return 1;
}

int SavePngImage(const char* name, const void* pixels, int width, int height, int rowBytes) {
  // No pixels, no size or rows shorter than the width would be read past their end.
  if (!name || !pixels || width <= 0 || height <= 0 || rowBytes < width * 4) return 0;
  PngWriteState s;
  s.file = FileOpen(name, kFileWrite);
  if (!s.file) return 0;
  s.error.file = name;
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s.error, PngErrorJump, PngWarning);
  s.info = s.png ? png_create_info_struct(s.png) : nullptr;
  const bool ok = s.info && EncodePng(&s, static_cast<const unsigned char*>(pixels), width, height, rowBytes);
  png_destroy_write_struct(&s.png, &s.info);
  std::free(s.rows);
  FileClose(s.file);
  // A failed save is said, not left to a truncated file.
  if (!ok) Trace(str::Printf("Could not write the PNG file %s (%s)", name, s.error.Or("error")));
  return ok ? 1 : 0;
}

// --------------------------------------------------------------- JPEG ---

namespace {

constexpr size_t kJpegBufferSize = 4096;

struct JpegSource {
  jpeg_source_mgr pub;
  TFile* file;
  JOCTET* buffer;
  bool startOfFile;
  bool truncated;  // the file ended before the image did
};

struct JpegDestination {
  jpeg_destination_mgr pub;
  TFile* file;
  JOCTET* buffer;
  bool failed;  // a short write: the file on disk is incomplete
};

void SourceInit(j_decompress_ptr cinfo) { reinterpret_cast<JpegSource*>(cinfo->src)->startOfFile = true; }

boolean SourceFill(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<JpegSource*>(cinfo->src);
  int count = FileRead(src->file, src->buffer, int(kJpegBufferSize));
  if (count <= 0) {
    if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->truncated = true;
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    count = 2;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = size_t(count);
  src->startOfFile = false;
  return TRUE;
}

void SourceSkip(j_decompress_ptr cinfo, long n) {
  auto* src = reinterpret_cast<JpegSource*>(cinfo->src);
  if (n <= 0) return;
  while (n > long(src->pub.bytes_in_buffer)) {
    n -= long(src->pub.bytes_in_buffer);
    SourceFill(cinfo);
  }
  src->pub.next_input_byte += n;
  src->pub.bytes_in_buffer -= size_t(n);
}

void SourceTerm(j_decompress_ptr) {}

void DestinationInit(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kJpegBufferSize;
}

boolean DestinationEmpty(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
  if (FileWrite(dest->file, dest->buffer, int(kJpegBufferSize)) != int(kJpegBufferSize)) dest->failed = true;
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kJpegBufferSize;
  return TRUE;
}

void DestinationTerm(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
  const int filled = int(dest->pub.next_output_byte - dest->buffer);
  if (filled > 0 && FileWrite(dest->file, dest->buffer, filled) != filled) dest->failed = true;
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kJpegBufferSize;
}

}  // namespace

void JpegFileSource(j_decompress_ptr cinfo, TFile* file) {
  if (!cinfo->src) {
    auto* src = static_cast<JpegSource*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegSource)));
    src->buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kJpegBufferSize));
    cinfo->src = &src->pub;
  }
  auto* src = reinterpret_cast<JpegSource*>(cinfo->src);
  src->pub.init_source = SourceInit;
  src->pub.fill_input_buffer = SourceFill;
  src->pub.skip_input_data = SourceSkip;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = SourceTerm;
  src->pub.next_input_byte = nullptr;
  src->pub.bytes_in_buffer = 0;
  src->file = file;
  src->truncated = false;
}

bool JpegSourceTruncated(j_decompress_ptr cinfo) {
  return cinfo->src && reinterpret_cast<JpegSource*>(cinfo->src)->truncated;
}

void JpegFileDestination(j_compress_ptr cinfo, TFile* file) {
  if (!cinfo->dest) {
    auto* dest = static_cast<JpegDestination*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegDestination)));
    dest->buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kJpegBufferSize));
    cinfo->dest = &dest->pub;
  }
  auto* dest = reinterpret_cast<JpegDestination*>(cinfo->dest);
  dest->file = file;
  dest->failed = false;
  dest->pub.init_destination = DestinationInit;
  dest->pub.empty_output_buffer = DestinationEmpty;
  dest->pub.term_destination = DestinationTerm;
}

bool JpegDestinationFailed(j_compress_ptr cinfo) {
  return cinfo->dest && reinterpret_cast<JpegDestination*>(cinfo->dest)->failed;
}

}  // namespace LS50
