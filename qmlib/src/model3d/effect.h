#pragma once

#include <cstdint>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "core/base/class_id.h"
#include "core/base/str.h"
#include "render/render_types.h"

namespace LsProtoBuf {
class Effect;
}

namespace LS50 {

class TGLRenderer;
class TTexture;
class TVertexSet;
struct TRendererState;

// The render state under which vertices are drawn. Effects chain through
// their next effect; the renderer draws the same vertices once per effect of
// the chain. Always held by boost::shared_ptr (made by the Create functions).
// No lock: an effect must not change on one thread while another draws.
class TEffect : public boost::enable_shared_from_this<TEffect> {
 public:
  enum EBlendMode {
    kBlendNormal = 0,
    kBlendOpaque = 1,
    kBlendAdditiveAlpha = 2,
    kBlendSubtractive = 3,
    kBlendMultiplicative = 4,
    kBlendReplace = 5,
    kBlendSeparateAlpha = 6,
  };

  QM_SELF_CLASS_ID
  static boost::shared_ptr<TEffect> Create();

  virtual const char* GetClassName() const { return "TEffect"; }
  virtual bool IsKindOf(TClassId classId) const { return classId == &ClassId; }
  virtual bool IsType(TClassId classId) const { return IsKindOf(classId); }
  virtual ~TEffect() = default;
  virtual boost::shared_ptr<TEffect> Clone() const;
  // Puts this effect's state into the platform; true lets the renderer batch
  // the vertices, false makes it call DrawVertices instead.
  virtual bool Apply(TGLRenderer& platform, TRendererState& state);
  virtual void DrawVertices(TRendererState& state, int primitive, const TVertexSet* vertices,
                            const uint16_t* indices, int indexCount);
  // True (and cleared) when this pass changed, else the next pass's answer.
  virtual bool CheckChanged();
  virtual void SetDefault3dState();
  // A reference: the renderer asks every pass of every draw.
  virtual const boost::shared_ptr<TTexture>& GetTexture() const;
  // The p3d form: each class writes and reads its own part of the Effect
  // message and its bases' parts; the next effect of a chain nests in it.
  virtual void WriteToMessage(LsProtoBuf::Effect& message) const;
  // path: the base name of the model file, for texture look-ups.
  virtual void ReadFromMessage(const str& path, const LsProtoBuf::Effect& message);
  // Appended after the operations every effect class shares, which keep
  // their order. True when Apply only puts this effect's own render state
  // into the platform, so a second Apply with neither changed would do nothing.
  virtual bool AppliesOnlyRenderState() const { return true; }
  // The texture is drawn wrapped (repeated or mirrored past its edges): the
  // renderer takes it off a shared page, where it would wrap into its neighbours.
  virtual bool WrapsTexture() const { return false; }
  // The class of the most derived part present; empty for a message with
  // no part or with only the basic part (logged).
  static boost::shared_ptr<TEffect> CreateFromMessage(const str& path, const LsProtoBuf::Effect& message);

  void SetBlendMode(int mode);
  int GetBlendMode() const { return mBlendMode; }
  void SetNextEffect(const boost::shared_ptr<TEffect>& next);
  const boost::shared_ptr<TEffect>& GetNextEffect() const { return mNext; }
  void SetCullMode(int mode) { Store(mCullMode, mode); }
  int GetCullMode() const { return mCullMode; }
  void SetColorWrite(bool on) { Store(mColorWrite, on); }
  bool GetColorWrite() const { return mColorWrite; }
  void SetAlphaWrite(bool on) { Store(mAlphaWrite, on); }
  bool GetAlphaWrite() const { return mAlphaWrite; }
  void SetDepthTest(bool on) { Store(mDepthTest, on); }
  bool GetDepthTest() const { return mDepthTest; }
  void SetDepthWrite(bool on) { Store(mDepthWrite, on); }
  bool GetDepthWrite() const { return mDepthWrite; }
  // 0 off; else a pixel passes when its alpha >= threshold / 255.
  uint8_t GetAlphaTest() const { return mAlphaTest; }
  bool HasChangedFlag() const { return mChanged; }

 protected:
  TEffect() = default;
  TEffect(const TEffect& other) = default;
  TEffect& operator=(const TEffect&) = delete;

  template <typename T>
  void Store(T& field, T value) {
    if (field != value) {
      field = value;
      mChanged = true;
    }
  }

  boost::shared_ptr<TEffect> mNext;
  int mBlendMode = kBlendNormal;
  int mCullMode = 1;
  bool mColorWrite = true;
  bool mAlphaWrite = true;
  bool mDepthTest = false;
  bool mDepthWrite = false;
  uint8_t mAlphaTest = 1;
  bool mChanged = false;
};

// An effect with a texture, its filter and its wrap ("map") modes.
class TBasicEffect : public TEffect {
 public:
  // -1 leaves the texture's own filter, and its wraps, as they are.
  enum EFilteringMode { kFilterNotSet = -1, kFilterNearest = 0, kFilterLinear = 1 };
  enum ETextureMapMode { kMapNotSet = -1, kMapClamp = 0, kMapRepeat = 1, kMapMirror = 2 };

  QM_SELF_CLASS_ID

  const char* GetClassName() const override { return "TBasicEffect"; }
  bool IsKindOf(TClassId classId) const override { return classId == &ClassId || TEffect::IsKindOf(classId); }
  boost::shared_ptr<TEffect> Clone() const override;
  bool Apply(TGLRenderer& platform, TRendererState& state) override;
  void SetDefault3dState() override;
  const boost::shared_ptr<TTexture>& GetTexture() const override { return mTexture; }
  bool WrapsTexture() const override { return mMapS != kMapClamp || mMapT != kMapClamp; }
  // Changes no flag: the renderer compares the texture it binds.
  void SetTexture(const boost::shared_ptr<TTexture>& texture) { mTexture = texture; }
  const boost::shared_ptr<TTexture>& GetTextureRef() const { return mTexture; }
  void SetTextureMode(ETextureMapMode s, ETextureMapMode t);
  void SetFilteringMode(EFilteringMode mode) { Store(mFilteringMode, mode); }
  EFilteringMode GetFilteringMode() const { return mFilteringMode; }
  ETextureMapMode GetTextureModeS() const { return mMapS; }
  ETextureMapMode GetTextureModeT() const { return mMapT; }
  void WriteToMessage(LsProtoBuf::Effect& message) const override;
  void ReadFromMessage(const str& path, const LsProtoBuf::Effect& message) override;

 protected:
  TBasicEffect() = default;
  TBasicEffect(const TBasicEffect& other) = default;

  boost::shared_ptr<TTexture> mTexture;
  EFilteringMode mFilteringMode = kFilterLinear;
  ETextureMapMode mMapS = kMapClamp;
  ETextureMapMode mMapT = kMapClamp;
};

// The effect of 2D drawing; the renderer's default effect is one.
class T2dEffect : public TBasicEffect {
 public:
  QM_SELF_CLASS_ID
  static boost::shared_ptr<T2dEffect> Create();

  const char* GetClassName() const override { return "T2dEffect"; }
  bool IsKindOf(TClassId classId) const override {
    return classId == &ClassId || TBasicEffect::IsKindOf(classId);
  }
  boost::shared_ptr<TEffect> Clone() const override;
  void WriteToMessage(LsProtoBuf::Effect& message) const override;

 protected:
  T2dEffect() = default;
  T2dEffect(const T2dEffect& other) = default;
};

}  // namespace LS50
