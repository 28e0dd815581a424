#pragma once

#include "render/texture.h"

// The placeholder for no texture: no pixels, answers every question with
// nothing. One per process, never in the asset manager.
class TNullTexture : public LS50::TTexture {
 public:
  QM_SELF_CLASS_ID

  // Made on the first call (start-up, main thread); lives to the end.
  static LS50::TTexturePtr GetInstance();

  const char* GetClassName() const override { return "TNullTexture"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == &ClassId || TTexture::IsKindOf(id); }
  using TTexture::Draw;
  void Draw(const LS50::TDrawSpec&) override {}
  void CopyTo(int, int, const LS50::TRect*, const LS50::TTexturePtr&) override {}
  bool Lock(uint32_t**, int*, int) override { return false; }
  void Unlock() override {}
  uint32_t GetWidth() override { return 0; }
  uint32_t GetHeight() override { return 0; }
  LS50::str GetName() const override { return LS50::str(); }
  bool IsSlow() override { return false; }
  bool IsRenderTarget() const override { return false; }
  bool HasAlpha() override { return false; }
  void Clear() override {}
  bool Save(const char*, float) override { return false; }
  bool IsNoRotate() const override { return true; }
  bool GetSubRect(float*, bool*) override { return false; }
};
