// Animated-texture descriptions, XML or the older ".anm" text (the first
// byte chooses), with their timelines; the sheet picture they name is
// missing.
#include "core/assets/asset_manager.h"
#include "render/animated_texture.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  static LS50::TAssetManager* manager = new LS50::TAssetManager;
  (void)manager;
  if (size < 1) return 0;
  qmfuzz::TMemoryInput input("anim", data[0] & 1 ? ".anm" : ".xml", data + 1, size - 1);
  LS50::TAnimatedTexturePtr texture = LS50::TAnimatedTexture::Get(LS50::str((input.Name() + "?slow").c_str()), true);
  if (texture && texture->GetLoadState() == LS50::TAsset::kLoaded) {
    qmfuzz::Reached();
    for (int f = 0; f < texture->GetFrameCount() && f < 64; ++f) texture->GetFrameRect(f);
  }
  return 0;
}
