#pragma once
// The glue between libpng / libjpeg and the engine's file layer.
#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace LS50 {

class TFile;

// Decodes a PNG file to B, G, R, A rows (malloc'ed; freed with FreePngPixels).
// A buffer held in *pixels on entry is freed first. The background colour,
// palette file and palette outputs exist for callers that want palettes; the
// engine passes null / false. Returns non-zero on success; on failure *pixels
// is null.
int LoadPngImage(const char* name, unsigned char** pixels, int* width, int* height, int* channels,
                 unsigned int* background, int* hasAlpha, const char* paletteName, unsigned char** palette,
                 bool keepPalette);

// Encodes B, G, R, A rows as an 8-bit RGBA PNG. rowBytes may exceed width x 4.
int SavePngImage(const char* name, const void* pixels, int width, int height, int rowBytes);

// Attach a data source / destination that reads or writes through an engine file.
void JpegFileSource(j_decompress_ptr cinfo, TFile* file);
void JpegFileDestination(j_compress_ptr cinfo, TFile* file);
// True when the source ran out of data before the image ended.
bool JpegSourceTruncated(j_decompress_ptr cinfo);
// True when a write of the destination came up short (the file is truncated).
bool JpegDestinationFailed(j_compress_ptr cinfo);

}  // namespace LS50
