/*
 * Checks how effects report changes of their state, how they tell their class and how they are
 * copied. A setter raises a changed flag only when the new value differs from the old, and
 * CheckChanged returns that flag and clears it, so the order of the checks within a test matters.
 * Effects can be chained, and a check on the first one also finds a change in the next. New
 * effects start with no change pending, which lets a test take the first flag it sees as the work
 * of its own setter.
 */
#include <gtest/gtest.h>

#include "model3d/effect_3d.h"

namespace LS50 {
namespace {

TEST(Effects, BlendModeMarksChangeOnceAndSwitchesAlphaTest) {
  boost::shared_ptr<T2dEffect> e = T2dEffect::Create();
  EXPECT_FALSE(e->CheckChanged());
  // Normal is the blend mode a new effect already has, so setting it is no change.
  e->SetBlendMode(TEffect::kBlendNormal);
  EXPECT_FALSE(e->CheckChanged());
  e->SetBlendMode(TEffect::kBlendOpaque);
  // The alpha test follows the blend mode, off for opaque and on again for normal, so a value set
  // by hand may not outlast a blend mode change.
  EXPECT_EQ(e->GetAlphaTest(), 0);
  EXPECT_TRUE(e->CheckChanged());
  EXPECT_FALSE(e->CheckChanged());
  e->SetBlendMode(TEffect::kBlendNormal);
  EXPECT_EQ(e->GetAlphaTest(), 1);
}

TEST(Effects, ChainReportsOneChangedPassPerCheck) {
  boost::shared_ptr<T2dEffect> first = T2dEffect::Create();
  boost::shared_ptr<T2dEffect> second = T2dEffect::Create();
  first->SetNextEffect(second);
  EXPECT_TRUE(first->CheckChanged());  // setting the next effect is a change
  second->SetCullMode(2);
  EXPECT_TRUE(first->CheckChanged());
  // The check through the first effect also cleared the flag of the second.
  EXPECT_FALSE(first->CheckChanged());
}

// The first four setters repeat the values of a new 2D effect, so none of them may raise the flag.
// After that, a change of one texture direction alone is enough.
TEST(Effects, SettersOnlyMarkRealChanges) {
  boost::shared_ptr<T2dEffect> e = T2dEffect::Create();
  e->SetColorWrite(true);
  e->SetDepthTest(false);
  e->SetTextureMode(TBasicEffect::kMapClamp, TBasicEffect::kMapClamp);
  e->SetFilteringMode(TBasicEffect::kFilterLinear);
  EXPECT_FALSE(e->CheckChanged());
  e->SetTextureMode(TBasicEffect::kMapRepeat, TBasicEffect::kMapClamp);
  EXPECT_TRUE(e->CheckChanged());
  // A new effect has no texture, so setting a null one changes nothing.
  e->SetTexture(boost::shared_ptr<TTexture>());
  EXPECT_FALSE(e->CheckChanged());
}

TEST(Effects, ClassIdentityFollowsTheClassTree) {
  boost::shared_ptr<TInkingEffect> ink = TInkingEffect::Create();
  EXPECT_TRUE(ink->IsKindOf(&TInkingEffect::ClassId));
  EXPECT_TRUE(ink->IsKindOf(&T3dEffect::ClassId));
  EXPECT_TRUE(ink->IsKindOf(&TBasicEffect::ClassId));
  EXPECT_TRUE(ink->IsKindOf(&TEffect::ClassId));
  // The 2D effect is a sibling, not an ancestor, of the inking effect.
  EXPECT_FALSE(ink->IsKindOf(&T2dEffect::ClassId));
  EXPECT_STREQ(ink->GetClassName(), "TInkingEffect");
  boost::shared_ptr<TToonShadingEffect> toon = TToonShadingEffect::Create();
  // Toon shading stands outside the TBasicEffect branch, so an effect must be asked for its class
  // before it is cast to that type.
  EXPECT_FALSE(toon->IsKindOf(&TBasicEffect::ClassId));
}

TEST(Effects, NewThreeDEffectsHaveTheDefault3dState) {
  boost::shared_ptr<T3dEffect> e = T3dEffect::Create();
  EXPECT_EQ(e->GetCullMode(), 3);
  EXPECT_TRUE(e->GetDepthTest());
  EXPECT_TRUE(e->GetDepthWrite());
  EXPECT_EQ(e->GetTextureModeS(), 1);
  EXPECT_EQ(e->GetTextureModeT(), 1);
  // The 3D defaults differ from the 2D ones, but setting them up leaves no change pending.
  EXPECT_FALSE(e->CheckChanged());
  boost::shared_ptr<TToonShadingEffect> toon = TToonShadingEffect::Create();
  EXPECT_EQ(toon->GetCullMode(), 3);
}

TEST(Effects, CloneCopiesFieldsAndSharesTheNextEffect) {
  boost::shared_ptr<T3dEffect> e = T3dEffect::Create();
  boost::shared_ptr<T2dEffect> next = T2dEffect::Create();
  e->SetNextEffect(next);
  e->SetBlendMode(TEffect::kBlendAdditiveAlpha);
  TMaterial m;
  m.shininess = 5;
  e->SetMaterial(m);
  boost::shared_ptr<TEffect> copy = e->Clone();
  ASSERT_TRUE(copy->IsKindOf(&T3dEffect::ClassId));
  EXPECT_EQ(copy->GetBlendMode(), TEffect::kBlendAdditiveAlpha);
  // The copy points at the very same next effect, so a later change to that one shows through both
  // chains. Model instances, in contrast, get next effects of their own.
  EXPECT_EQ(copy->GetNextEffect(), next);
  EXPECT_TRUE(copy->HasChangedFlag());
  EXPECT_EQ(boost::static_pointer_cast<T3dEffect>(copy)->GetMaterial().shininess, 5.0f);
  // The copy must be owned by its own shared pointer; with no owner, shared_from_this could not
  // answer.
  EXPECT_EQ(copy->shared_from_this(), copy);
}

TEST(Effects, MaterialWithNaNAlwaysCountsAsChanged) {
  boost::shared_ptr<T3dEffect> e = T3dEffect::Create();
  TMaterial m;
  m.shininess = std::numeric_limits<float>::quiet_NaN();
  e->SetMaterial(m);
  EXPECT_TRUE(e->CheckChanged());
  // The same material again: NaN is unequal to itself, so a comparison by value finds a change
  // each time.
  e->SetMaterial(m);
  EXPECT_TRUE(e->CheckChanged());
}

// Channels compare as numbers: -0 is the same as 0, and a NaN channel
// always differs, even from the same bits.
template <typename Effect>
void ExpectAmbientComparedAsNumbers(const boost::shared_ptr<Effect>& e) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  e->SetAmbientColor(TColor(0, 0.5f, 0, 1));
  EXPECT_TRUE(e->CheckChanged());  // use own ambient turned on
  // -0 and 0 have different bits, so a comparison of raw bytes would report a change here.
  e->SetAmbientColor(TColor(-0.0f, 0.5f, -0.0f, 1));
  EXPECT_FALSE(e->CheckChanged());
  e->SetAmbientColor(TColor(nan, 0.5f, 0, 1));
  EXPECT_TRUE(e->CheckChanged());
  e->SetAmbientColor(TColor(nan, 0.5f, 0, 1));
  EXPECT_TRUE(e->CheckChanged());
}

TEST(Effects, AmbientColourComparesChannelsAsNumbers) {
  // The two classes share no TBasicEffect base, so the rule is checked for both.
  ExpectAmbientComparedAsNumbers(T3dEffect::Create());
  ExpectAmbientComparedAsNumbers(TToonShadingEffect::Create());
}

}  // namespace
}  // namespace LS50
