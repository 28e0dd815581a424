/*
 * Creates one shared null texture on first request and keeps it.
 */
#include "render/null_texture.h"

namespace {
LS50::TTexturePtr gNullTexture;
}

LS50::TTexturePtr TNullTexture::GetInstance() {
  if (!gNullTexture) gNullTexture.reset(new TNullTexture());
  return gNullTexture;
}
