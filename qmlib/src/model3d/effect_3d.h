/*
 * Declares the effects for 3D models: a lit one, an outline one derived from it, and a ramp-shaded
 * one derived directly from the effect base. Callers get them from Create, configure them through
 * the setters and pass them on as TEffect pointers, whose virtual Apply, Clone and message methods
 * reach the right type. Constructors and copy constructors are protected, so outside code copies
 * an effect only through Clone. A colour and its mUseOwnAmbient flag belong together: the colour
 * counts only while the flag is on.
 */
#pragma once

#include "core/base/class_id.h"

#include "model3d/effect.h"

namespace LS50 {

// Lit, textured 3D effect with a material, up to four own lights and an
// optional own ambient colour; the scene's lights fill the remaining slots.
class T3dEffect : public TBasicEffect {
 public:
  QM_SELF_CLASS_ID
  static boost::shared_ptr<T3dEffect> Create();

  const char* GetClassName() const override { return "T3dEffect"; }
  bool IsKindOf(TClassId classId) const override {
    // Class ids are compared by address, then the question goes up to the base, so an effect
    // answers true for its own class and its ancestors.
    return classId == &ClassId || TBasicEffect::IsKindOf(classId);
  }
  boost::shared_ptr<TEffect> Clone() const override;
  bool Apply(TGLRenderer& platform, TRendererState& state) override;
  // Lights, material and shading come from the scene as well.
  bool AppliesOnlyRenderState() const override { return false; }

  // Stores the value without raising mChanged; it reaches the platform at the next Apply.
  void SetShadeModel(int model) { mShadeModel = model; }
  int GetShadeModel() const { return mShadeModel; }
  void SetMaterial(const TMaterial& material);
  const TMaterial& GetMaterial() const { return mMaterial; }
  void SetAmbientColor(const TColor& color);
  // The index is not checked and must be 0 to 3. The caller edits the light in place, which does
  // not raise mChanged.
  TLight& GetLight(int index) { return mLights[index]; }
  const TColor& GetAmbientColor() const { return mAmbient; }
  // Switching off keeps mAmbient, so switching on again brings the same colour back.
  void SetUseOwnAmbient(bool on) { Store(mUseOwnAmbient, on); }
  bool GetUseOwnAmbient() const { return mUseOwnAmbient; }
  void WriteToMessage(LsProtoBuf::Effect& message) const override;
  void ReadFromMessage(const str& path, const LsProtoBuf::Effect& message) override;

 protected:
  T3dEffect();
  // Memberwise copy for Clone: the material, lights and colours are duplicated, so the clone can
  // be changed on its own.
  T3dEffect(const T3dEffect& other) = default;

  TMaterial mMaterial;
  // The size must match the own-light count and limit that Apply passes on.
  TLight mLights[4];
  TColor mAmbient;
  bool mUseOwnAmbient = false;
  int mShadeModel = 2;
};

// Draws silhouette lines in the ink colour instead of batching.
class TInkingEffect : public T3dEffect {
 public:
  QM_SELF_CLASS_ID
  static boost::shared_ptr<TInkingEffect> Create();

  const char* GetClassName() const override { return "TInkingEffect"; }
  bool IsKindOf(TClassId classId) const override {
    return classId == &ClassId || T3dEffect::IsKindOf(classId);
  }
  boost::shared_ptr<TEffect> Clone() const override;
  bool Apply(TGLRenderer& platform, TRendererState& state) override;
  void DrawVertices(TRendererState& state, int primitive, const TVertexSet* vertices, const uint16_t* indices,
                    int indexCount) override;

  // Only stores the ink; the inherited material and ambient colour take it over in the next Apply.
  void SetInk(const TColor& color, float width) { mInkColor = color; mInkWidth = width; }
  const TColor& GetInkColor() const { return mInkColor; }
  float GetInkWidth() const { return mInkWidth; }
  void WriteToMessage(LsProtoBuf::Effect& message) const override;
  void ReadFromMessage(const str& path, const LsProtoBuf::Effect& message) override;

 protected:
  TInkingEffect();
  TInkingEffect(const TInkingEffect& other) = default;

  TColor mInkColor;
  float mInkWidth = 3.0f;
};

// Ramp-shaded effect: a base texture, a toon (ramp) texture, three own lights.
class TToonShadingEffect : public TEffect {
 public:
  QM_SELF_CLASS_ID
  static boost::shared_ptr<TToonShadingEffect> Create();

  const char* GetClassName() const override { return "TToonShadingEffect"; }
  bool IsKindOf(TClassId classId) const override { return classId == &ClassId || TEffect::IsKindOf(classId); }
  boost::shared_ptr<TEffect> Clone() const override;
  bool Apply(TGLRenderer& platform, TRendererState& state) override;
  // The ramp texture, lights and material are put into the platform as well.
  bool AppliesOnlyRenderState() const override { return false; }
  const boost::shared_ptr<TTexture>& GetTexture() const override { return mBaseTexture; }

  // Neither texture setter raises mChanged.
  void SetBaseTexture(const boost::shared_ptr<TTexture>& texture) { mBaseTexture = texture; }
  void SetToonTexture(const boost::shared_ptr<TTexture>& texture) { mToonTexture = texture; }
  void SetMaterial(const TMaterial& material);
  void SetAmbientColor(const TColor& color);
  // The index is not checked and must be 0 to 2, one less than for T3dEffect.
  TLight& GetLight(int index) { return mLights[index]; }
  const boost::shared_ptr<TTexture>& GetToonTexture() const { return mToonTexture; }
  const TMaterial& GetMaterial() const { return mMaterial; }
  const TColor& GetAmbientColor() const { return mAmbient; }
  void SetUseOwnAmbient(bool on) { Store(mUseOwnAmbient, on); }
  bool GetUseOwnAmbient() const { return mUseOwnAmbient; }
  void WriteToMessage(LsProtoBuf::Effect& message) const override;
  void ReadFromMessage(const str& path, const LsProtoBuf::Effect& message) override;

 protected:
  TToonShadingEffect();
  // The copy shares both textures with the original through their shared pointers, while lights
  // and material are its own.
  TToonShadingEffect(const TToonShadingEffect& other) = default;

  boost::shared_ptr<TTexture> mBaseTexture;
  boost::shared_ptr<TTexture> mToonTexture;
  // Apply passes 3 both as own count and as limit, so at most three lights, own and scene
  // together, reach the platform.
  TLight mLights[3];
  TMaterial mMaterial;
  bool mUseOwnAmbient = false;
  TColor mAmbient;
};

}  // namespace LS50
