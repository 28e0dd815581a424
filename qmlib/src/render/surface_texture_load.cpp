// Finding and decoding the image file of a surface texture: name options,
// extension probing, the JPEG mask image and the size limit.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/files/file.h"
#include "core/files/image_files.h"
#include "core/base/mutex.h"
#include "core/services/settings_access.h"
#include "render/renderer.h"
#include "render/surface_texture.h"

namespace LS50 {

namespace {

// One decoded image and the function that frees it.
struct TDecoded {
  void* pixels = nullptr;
  int width = 0, height = 0;
  bool alpha = false;
  std::string file;
  ~TDecoded() {
    if (pixels) TSurfaceTexture::FreePixels(pixels, file.c_str());
  }
};

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// Decodes by the kind the file name contains; a mask of another kind gives
// no pixels and a 0 x 0 size.
bool Decode(const std::string& file, TDecoded* out, bool maskRule) {
  out->file = file;
  int extra = 0;
  if (Contains(file, ".png")) {
    if (!ReadPng(file.c_str(), &out->pixels, &out->width, &out->height, nullptr, &extra)) return false;
    out->alpha = extra != 0;
    return true;
  }
  if (Contains(file, ".jpg")) return ReadJpeg(file.c_str(), &out->pixels, &out->width, &out->height);
  if (maskRule) return true;
  if (Contains(file, ".jp2")) {
    int* pixels = nullptr;
    if (!ReadJpeg2000(file.c_str(), &pixels, &out->width, &out->height, &out->alpha)) return false;
    out->pixels = pixels;
    return true;
  }
  return false;
}

// The mask's red channel becomes the image's alpha over the area both cover.
void MergeMask(TDecoded& image, const TDecoded& mask, const str& name, const str& maskName) {
  if (mask.width != image.width || mask.height != image.height) {
    Trace(str::Printf("ERROR: Attempting to merge two textures that don't have identical dimensions! [%s][%s]",
                      name.c_str(), maskName.c_str()));
  }
  if (!mask.pixels) return;
  const int rows = image.height < mask.height ? image.height : mask.height;
  const int cols = image.width < mask.width ? image.width : mask.width;
  auto* dst = static_cast<uint8_t*>(image.pixels);
  const auto* src = static_cast<const uint8_t*>(mask.pixels);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x)
      dst[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3] = src[(size_t(y) * size_t(mask.width) + size_t(x)) * 4 + 2];
}

// A picture past the largest texture loads only as a "slow" one (kept in
// memory; every such picture with the setting "autoslow"); false otherwise,
// with one line: the refusal used to leave the picture missing without a word.
bool WithinSizeLimit(const std::string& file, int width, int height, TTextureData* data) {
  const int limit = TTexture::GetMaxTextureSize();
  if ((width <= limit && height <= limit) || data->HasFlag(TSurfaceTexture::kSlow)) return true;
  if (!GetBoolSetting("autoslow")) {
    Trace(str::Printf("The image %s is %d x %d pixels, larger than %d: not loaded (name it \"slow\" to keep it "
                      "in memory)", file.c_str(), width, height, limit));
    return false;
  }
  data->SetFlag(TSurfaceTexture::kSlow, true);
  return true;
}

}  // namespace

str TSurfaceTexture::FindTextureFile(str name) {
  const std::string text = name.c_str();
  const size_t mark = text.find('?');
  const std::string base = text.substr(0, mark);
  const std::string options = mark == std::string::npos ? std::string() : text.substr(mark);
  static const char* const kExtensions[] = {".pvr", ".jpg", ".png", ".jp2"};
  if (TFile::Exists(str(base.c_str()))) {
    const std::string tail = base.size() > 4 ? base.substr(base.size() - 4) : base;
    for (const char* extension : kExtensions)
      if (Contains(tail, extension)) return name;
    return str();
  }
  for (const char* extension : kExtensions) {
    if (TFile::Exists(str((base + extension).c_str()))) return str((base + extension + options).c_str());
  }
  return str();
}

void TSurfaceTexture::FreePixels(void* pixels, const char* fileName) {
  if (Contains(fileName, ".png")) FreePngPixels(pixels);
  else if (Contains(fileName, ".jpg")) FreeJpegPixels(pixels);
  else FreeJpeg2000Pixels(pixels);
}

bool TSurfaceTexture::LoadTextureData(TTextureData* data, str name, str maskName, TPicturePlacePtr* place,
                                       TVisibleOutline* outline) {
  const std::string text = name.c_str();
  const size_t mark = text.find('?');
  const std::string options = mark == std::string::npos ? std::string() : text.substr(mark);
  const std::string filePart = text.substr(0, mark);
  std::string mask = maskName.c_str();

  // Option words count wherever they occur after the "?".
  bool noAlpha = false;
  if (Contains(options, "slow") || Contains(options, "simple")) data->SetFlag(kSlow, true);
  if (Contains(options, "norotate")) data->SetFlag(kNoRotate, true);
  if (Contains(options, "noalpha")) {
    data->SetFlag(kAlpha | kAlphaFromFile, false);
    noAlpha = true;
  } else if (Contains(options, "alpha")) {
    data->SetFlag(kAlpha, true);
    data->SetFlag(kAlphaFromFile, false);
  }
  if (Contains(options, "mipmap")) data->SetFlag(kMipmap, true);
  const size_t maskAt = options.find("mask=");
  if (maskAt != std::string::npos) {
    data->SetFlag(kAlpha, true);
    data->SetFlag(kAlphaFromFile, false);
    const size_t start = maskAt + 5;
    const size_t end = options.find_first_of(",?", start);
    mask = options.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }

  const std::string file = FindTextureFile(str(filePart.c_str())).c_str();
  // A missing picture fails its load silently otherwise: one line names it.
  if (file.empty()) {
    Trace(str::Printf("Could not find the image file of texture %s", text.c_str()));
    return false;
  }
  std::string maskFile;
  if (!mask.empty()) {
    maskFile = FindTextureFile(str(mask.c_str())).c_str();
    if (maskFile.empty()) {
      Trace(str::Printf("Could not find the mask image %s of texture %s", mask.c_str(), text.c_str()));
      return false;
    }
  }

  TDecoded image;
  if (Contains(file, ".pvr")) {
    data->mName = name;
    data->mSecondName = str(maskFile.c_str());
    return data->LoadPVR(str(file.c_str()), str(maskFile.c_str()));
  }
  // Told by the header: a picture too large would be decoded whole (its
  // memory taken) only to be refused.
  int headerWidth = 0, headerHeight = 0;
  if (ReadPictureSize(file.c_str(), &headerWidth, &headerHeight) &&
      !WithinSizeLimit(file, headerWidth, headerHeight, data))
    return false;
  if (Contains(file, ".png")) {
    if (!Decode(file, &image, false)) return false;
    if (data->HasFlag(kAlphaFromFile)) data->SetFlag(kAlpha, image.alpha);
  } else if (Contains(file, ".jpg")) {
    if (maskFile.empty()) {
      const std::string companion = file.substr(0, file.rfind(".jpg")) + ".mask.png";
      if (TFile::Exists(str(companion.c_str()))) {
        maskFile = companion;
        data->SetFlag(kAlpha, !noAlpha);
      }
    }
    if (!Decode(file, &image, false)) return false;
  } else if (Contains(file, ".jp2")) {
    if (!Decode(file, &image, false)) return false;
    if (data->HasFlag(kAlphaFromFile)) data->SetFlag(kAlpha, image.alpha);
    data->SetFlag(kNotRestored, true);
  } else {
    // Likewise a file of a kind no decoder reads.
    Trace(str::Printf("No decoder for the image file %s", file.c_str()));
    return false;
  }

  if (!maskFile.empty()) {
    TDecoded maskImage;
    if (!Decode(maskFile, &maskImage, true)) return false;
    MergeMask(image, maskImage, name, str(mask.c_str()));
  }

  if (!WithinSizeLimit(file, image.width, image.height, data)) return false;

  data->mName = name;
  data->mSecondName = str(maskFile.c_str());
  // A texture without alpha draws opaque whatever alpha its file carries:
  // blending by the alpha of a picture said to have none showed it faded.
  if (!data->HasFlag(kAlpha) && image.pixels) {
    auto* px = static_cast<uint32_t*>(image.pixels);
    for (size_t i = 0, n = size_t(image.width) * size_t(image.height); i < n; ++i) px[i] |= 0xFF000000u;
  }
  // Minified mipmaps spread a texel further than filtering does.
  if (outline && data->HasFlag(kAlpha) && !data->HasFlag(kMipmap) && image.pixels)
    *outline = FindVisibleOutline(static_cast<const uint32_t*>(image.pixels), image.width, image.height);
  if (place && !data->HasFlag(kSlow) && !data->HasFlag(kMipmap) && !data->HasFlag(kRenderTarget) && image.pixels)
    *place = TPicturePages::Place(image.width, image.height, static_cast<const uint32_t*>(image.pixels));
  if (place && *place) {
    data->mImageWidth = data->mTextureWidth = image.width;
    data->mImageHeight = data->mTextureHeight = image.height;
    return true;
  }
  // Uploads reach the platform's storage: one thread at a time with drawing.
  TMutex* renderMutex = TRenderer::GetRenderMutex();
  if (renderMutex) renderMutex->Lock(-1);
  if (data->Create(image.width, image.height, false))
    data->LoadPixels(image.width, image.height, static_cast<const uint32_t*>(image.pixels));
  if (renderMutex) renderMutex->Unlock();
  data->mImageWidth = image.width;
  data->mImageHeight = image.height;
  return true;
}

}  // namespace LS50
