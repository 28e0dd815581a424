// Reading and writing effects as p3d Effect messages.
#include "core/base/str.h"
#include "effect.pb.h"
#include "model3d/effect.h"
#include "model3d/effect_3d.h"
#include "model3d/p3d_convert.h"
#include "render/texture.h"

namespace LS50 {

namespace {

// Message enum values against engine values; index = message value - 1.
const int kBlendModes[] = {-1, 0, 1, 2, 3, 4};
// Starts at 1 after the unset entry, where the blend, filter and wrap tables go on with 0.
const int kCullModes[] = {-1, 1, 2, 3};
const int kFilterModes[] = {-1, 0, 1};
const int kWrapModes[] = {-1, 0, 1, 2};
const int kShadeModels[] = {-1, 1, 2};

template <size_t N>
int FromMessage(const int (&table)[N], int value) {
  // Message value 3 in kBlendModes picks index 2, engine value 1. Values outside the table, such
  // as 0 or 7 for its six entries, give -1, the same as message value 1, so an unexpected number
  // in a file never reads past the table.
  return value >= 1 && value <= static_cast<int>(N) ? table[value - 1] : -1;
}

// Engine values without a message value (blend 5 and 6) write as "not set".
template <size_t N>
int ToMessage(const int (&table)[N], int value) {
  for (size_t i = 0; i < N; ++i) {
    // The exact inverse of FromMessage for values in the table: blend mode 1 is found at index 2
    // and written as 3. Blend mode 5 matches nothing and falls through to 1.
    if (table[i] == value) return static_cast<int>(i) + 1;
  }
  return 1;
}

int CullToMessage(int value) {
  // Unlike ToMessage with kCullModes, this writes engine values above 3 as 4, the same as 3, and
  // not as unset. Everything below 1 is written as 1, which reads back as -1.
  if (value < 1) return 1;
  return value == 1 ? 2 : value == 2 ? 3 : 4;
}

// The folder of the model file first, then the name alone.
boost::shared_ptr<TTexture> FindTexture(const str& path, const str& name) {
  // For the path "models/hero.p3d" the last slash is at 6, so the folder is "models" and the
  // texture "skin.png" is first looked for as "models/skin.png", then as "skin.png".
  const int slash = path.FindChar('/', str::kReverse);
  const str folder = slash < 0 ? str() : path.Substr(0, slash);
  boost::shared_ptr<TTexture> texture = TTexture::Get(folder + "/" + name);
  return texture ? texture : TTexture::Get(name);
}

}  // namespace

boost::shared_ptr<TEffect> TEffect::CreateFromMessage(const str& path, const LsProtoBuf::Effect& message) {
  boost::shared_ptr<TEffect> effect;
  // The most derived part is tested first, because each effect also writes the parts of its base
  // classes. An inking effect's message holds inking, 3D, basic and abstract parts; testing the
  // abstract part earlier would turn it into a plain TEffect. A new subclass belongs before its
  // base in this chain.
  if (message.has_inking_effect()) {
    effect = TInkingEffect::Create();
  } else if (message.has_toon_shading_effect()) {
    effect = TToonShadingEffect::Create();
  } else if (message.has_effect_3d()) {
    effect = T3dEffect::Create();
  } else if (message.has_effect_2d()) {
    effect = T2dEffect::Create();
  } else if (message.has_basic_effect()) {
    Trace("An un-subclassed TBasicEffect was found in the p3d file.  TBasicEffects cannot be instantiated.");
    // Still empty here, as in the last branch, so callers must expect a null effect.
    return effect;
  } else if (message.has_abstract_effect()) {
    effect = TEffect::Create();
  } else {
    return effect;
  }
  // Virtual, so the new object reads its own part and its bases' parts. A next effect in the
  // message leads back into CreateFromMessage, once for each link of the chain.
  effect->ReadFromMessage(path, message);
  return effect;
}

void TEffect::WriteToMessage(LsProtoBuf::Effect& message) const {
  LsProtoBuf::AbstractEffect& part = *message.mutable_abstract_effect();
  part.set_depth_write(mDepthWrite);
  part.set_depth_test(mDepthTest);
  part.set_color_write(mColorWrite);
  part.set_blend_mode(static_cast<LsProtoBuf::BlendMode>(ToMessage(kBlendModes, mBlendMode)));
  part.set_cull_mode(static_cast<LsProtoBuf::CullMode>(CullToMessage(mCullMode)));
  // Each following effect is nested inside the message of the one before it and writes itself with
  // its own type's parts.
  if (mNext) mNext->WriteToMessage(*message.mutable_next_effect());
}

void TEffect::ReadFromMessage(const str& path, const LsProtoBuf::Effect& message) {
  const LsProtoBuf::AbstractEffect& part = message.abstract_effect();
  // Reading these is not a change of state: the changed flag stays as it was.
  const bool changed = mChanged;
  SetDepthWrite(part.depth_write());
  SetDepthTest(part.depth_test());
  SetColorWrite(part.color_write());
  // Straight to the field: the blend setter would also change the alpha test.
  Store(mBlendMode, FromMessage(kBlendModes, part.blend_mode()));
  SetCullMode(FromMessage(kCullModes, part.cull_mode()));
  // Undoes only what the setters above did to the flag. A change a subclass noted before calling
  // this method is in the saved value and survives.
  mChanged = changed;
  if (message.has_next_effect()) SetNextEffect(CreateFromMessage(path, message.next_effect()));
}

void TBasicEffect::WriteToMessage(LsProtoBuf::Effect& message) const {
  LsProtoBuf::BasicEffect& part = *message.mutable_basic_effect();
  part.set_filter_mode(static_cast<LsProtoBuf::FilterMode>(ToMessage(kFilterModes, mFilteringMode)));
  part.set_wrap_s(static_cast<LsProtoBuf::WrapMode>(ToMessage(kWrapModes, mMapS)));
  part.set_wrap_t(static_cast<LsProtoBuf::WrapMode>(ToMessage(kWrapModes, mMapT)));
  // The name is written only when there is a texture, so that the reader can tell a missing
  // texture by the field's absence.
  if (mTexture) part.set_texture_name(mTexture->GetName().c_str());
  TEffect::WriteToMessage(message);
}

void TBasicEffect::ReadFromMessage(const str& path, const LsProtoBuf::Effect& message) {
  const LsProtoBuf::BasicEffect& part = message.basic_effect();
  SetFilteringMode(static_cast<EFilteringMode>(FromMessage(kFilterModes, part.filter_mode())));
  SetTextureMode(static_cast<ETextureMapMode>(FromMessage(kWrapModes, part.wrap_s())),
                 static_cast<ETextureMapMode>(FromMessage(kWrapModes, part.wrap_t())));
  // Without a name in the message the current texture is kept.
  if (part.has_texture_name()) SetTexture(FindTexture(path, str(part.texture_name().c_str())));
  TEffect::ReadFromMessage(path, message);
}

void T2dEffect::WriteToMessage(LsProtoBuf::Effect& message) const {
  TBasicEffect::WriteToMessage(message);
  // Nothing is stored in this part, but the mutable call makes it present, and its presence is
  // what CreateFromMessage tests to choose T2dEffect.
  message.mutable_effect_2d();
}

void T3dEffect::WriteToMessage(LsProtoBuf::Effect& message) const {
  TBasicEffect::WriteToMessage(message);
  LsProtoBuf::Effect3d& part = *message.mutable_effect_3d();
  WriteMaterialToProto(mMaterial, *part.mutable_material());
  part.set_own_ambient(mUseOwnAmbient);
  // Shade models 1 and 2 are written as 2 and 3. Any other value is written as 1 and comes back as
  // -1.
  part.set_shade_model(static_cast<LsProtoBuf::ShadeModel>(ToMessage(kShadeModels, mShadeModel)));
  WriteColorToProto(mAmbient, *part.mutable_ambient_color());
}

void T3dEffect::ReadFromMessage(const str& path, const LsProtoBuf::Effect& message) {
  TBasicEffect::ReadFromMessage(path, message);
  const LsProtoBuf::Effect3d& part = message.effect_3d();
  TMaterial material;
  ReadMaterialFromProto(part.material(), material);
  SetMaterial(material);
  SetUseOwnAmbient(part.own_ambient());
  SetShadeModel(FromMessage(kShadeModels, part.shade_model()));
  TColor ambient;
  ReadColorFromProto(part.ambient_color(), ambient);
  // Assigned directly and not through SetAmbientColor, which would turn the own ambient on and so
  // override the flag just read from the message.
  if (!(ambient == mAmbient)) {
    mAmbient = ambient;
    mChanged = true;
  }
}

void TInkingEffect::WriteToMessage(LsProtoBuf::Effect& message) const {
  // The inherited parts are written too, and T3dEffect::ReadFromMessage needs them when the effect
  // is read back.
  T3dEffect::WriteToMessage(message);
  LsProtoBuf::InkingEffect& part = *message.mutable_inking_effect();
  part.set_ink_width(mInkWidth);
  WriteColorToProto(mInkColor, *part.mutable_ink_color());
}

void TInkingEffect::ReadFromMessage(const str& path, const LsProtoBuf::Effect& message) {
  // The material read here lasts only until the first Apply, which replaces it with the ink
  // colour.
  T3dEffect::ReadFromMessage(path, message);
  const LsProtoBuf::InkingEffect& part = message.inking_effect();
  TColor ink;
  ReadColorFromProto(part.ink_color(), ink);
  SetInk(ink, part.ink_width());
}

void TToonShadingEffect::WriteToMessage(LsProtoBuf::Effect& message) const {
  LsProtoBuf::ToonShadingEffect& part = *message.mutable_toon_shading_effect();
  if (mBaseTexture) part.set_base_texture_name(mBaseTexture->GetName().c_str());
  if (mToonTexture) part.set_toon_texture_name(mToonTexture->GetName().c_str());
  part.set_own_ambient(mUseOwnAmbient);
  WriteColorToProto(mAmbient, *part.mutable_ambient_color());
  WriteMaterialToProto(mMaterial, *part.mutable_material());
  // Adds the abstract part and any next effect. There is no basic part, since this class does not
  // derive from TBasicEffect.
  TEffect::WriteToMessage(message);
}

void TToonShadingEffect::ReadFromMessage(const str& path, const LsProtoBuf::Effect& message) {
  const LsProtoBuf::ToonShadingEffect& part = message.toon_shading_effect();
  // Looked up by the stored name alone, without the model folder search that TBasicEffect does.
  // Here the path only serves the next effects read by the base.
  if (part.has_base_texture_name()) SetBaseTexture(TTexture::Get(str(part.base_texture_name().c_str())));
  if (part.has_toon_texture_name()) SetToonTexture(TTexture::Get(str(part.toon_texture_name().c_str())));
  SetUseOwnAmbient(part.own_ambient());
  TColor ambient;
  ReadColorFromProto(part.ambient_color(), ambient);
  // Stored directly for the same reason as in T3dEffect: the setter would force the own ambient
  // on.
  if (!(ambient == mAmbient)) {
    mAmbient = ambient;
    mChanged = true;
  }
  TMaterial material;
  ReadMaterialFromProto(part.material(), material);
  SetMaterial(material);
  TEffect::ReadFromMessage(path, message);
}

}  // namespace LS50
