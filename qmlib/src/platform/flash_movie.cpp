#include "platform/flash_movie.h"

#include <cstring>

#include "core/files/file.h"
#include "core/services/platform.h"
#include "platform/display.h"
#include "render/texture.h"

namespace LS50 {

struct TFlashMovieData {
  bool valid = false;
  str file;
  // Present while a movie is shown; never on this platform.
  bool shown = false;
};

TFlashMovie::TFlashMovie(str file) : mData(new TFlashMovieData) {
  mData->valid = TFile::Exists(file);
  mData->file = file;
}

TFlashMovie::~TFlashMovie() {
  Stop();
  delete mData;
}

bool TFlashMovie::IsValid() const { return mData->valid; }
bool TFlashMovie::IsShown() const { return mData->valid && mData->shown; }

int TFlashMovie::RequiredMajorVersion(bool stringTableVariables) {
  int minimum = stringTableVariables ? 6 : 4;
  const str setting = TPlatform::GetSetting("flashmajorversion", str());
  if (setting.ByteLength() != 0 && setting.ToInt() > minimum) minimum = setting.ToInt();
  return minimum;
}

int TFlashMovie::InstalledMajorVersion() { return 0; }

bool TFlashMovie::Start(bool /*loop*/, bool stringTableVariables, bool /*keyboardToMovie*/) {
  if (!mData->valid) return false;
  // With no player installed the version check always refuses; the page
  // that would host the movie has nowhere to run.
  const int installed = InstalledMajorVersion();
  const int required = RequiredMajorVersion(stringTableVariables);
  Trace(str::Printf("Flash movie %s not shown: Flash player %d or later needed, %d installed", mData->file.c_str(),
                    required, installed));
  return false;
}

void TFlashMovie::Stop() { mData->shown = false; }

bool TFlashMovie::IsPlaying() { return IsShown(); }

bool TFlashMovie::IsReady() { return IsShown(); }

str TFlashMovie::GetVariable(str /*name*/, str fallback) { return fallback; }

void TFlashMovie::SetVariable(str /*name*/, str /*value*/) {}

bool TextureToImage(const boost::shared_ptr<TTexture>& texture, ::TCursorImage* image) {
  uint32_t* pixels = nullptr;
  int pitch = 0;
  if (!texture || !texture->Lock(&pixels, &pitch, TTexture::kLockRead)) return false;
  image->width = static_cast<int>(texture->GetWidth());
  image->height = static_cast<int>(texture->GetHeight());
  image->bgra.resize(static_cast<size_t>(image->width) * image->height * 4);
  // The cursor takes the texture's own byte order (B, G, R, A): no swap.
  for (int y = 0; y < image->height; ++y) {
    std::memcpy(image->bgra.data() + static_cast<size_t>(y) * image->width * 4,
                pixels + static_cast<size_t>(y) * pitch, static_cast<size_t>(image->width) * 4);
  }
  texture->Unlock();
  return true;
}

}  // namespace LS50
