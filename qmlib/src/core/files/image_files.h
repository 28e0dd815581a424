#pragma once
// Reading and writing image files by virtual file name (packs, user folders
// and memory files load like plain files). Every pixel buffer that crosses
// these functions is 32 bits per pixel in the byte order B, G, R, A, rows top
// to bottom, each row exactly width x 4 bytes (the writers take a row length).
// Safe to call from the loader thread and the main thread at the same time:
// no codec state is shared between calls.

#include <cstdint>

namespace LS50 {

// The longest picture side the readers accept: the largest texture the
// OpenGL drivers we run on take (memory-only "slow" pictures are no larger).
const uint64_t kMaxPictureSide = 16384;
// Why a picture header's size cannot be right, or nullptr: a side above
// kMaxPictureSide, or more pixels than a file of this many bytes can encode
// at the format's best ratio (pixels per byte).
const char* ImplausiblePictureSize(uint64_t width, uint64_t height, uint64_t fileBytes, uint64_t pixelsPerByte);
// The JPEG formats' best ratio: a few bits per 8 x 8 block, kept generous.
const uint64_t kJpegPixelsPerByte = 4096;

// The picture's size from its header alone (PNG, JPEG or JPEG-2000 by the
// name's extension), before anything is decoded; false when it cannot be
// read there.
bool ReadPictureSize(const char* name, int* width, int* height);

// JPEG: pixels come with alpha 255. Free with FreeJpegPixels.
bool ReadJpeg(const char* name, void** pixels, int* width, int* height);
void FreeJpegPixels(void* pixels);
// quality is a fraction 0..1 (library quality = quality x 100, baseline tables).
bool WriteJpeg(const char* name, float quality, int width, int height, int rowBytes, const void* pixels);

// JPEG-2000, JP2 container or bare JPC code stream. Free with FreeJpeg2000Pixels.
bool ReadJpeg2000(const char* name, int** pixels, int* width, int* height, bool* hasAlpha);
void FreeJpeg2000Pixels(void* pixels);

// PNG: `format` is never written; `extra` receives 1 when the image has alpha.
// Free with FreePngPixels.
bool ReadPng(const char* name, void** pixels, int* width, int* height, int* format, int* extra);
void FreePngPixels(void* pixels);
bool WritePng(const char* name, const void* pixels, int width, int height, int rowBytes);

}  // namespace LS50
