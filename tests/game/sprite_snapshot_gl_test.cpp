// A sprite drawn into a texture on a real OpenGL context: the texture is as
// large as the scaled drawing, the position does not count, and the sprite
// is left as it was.
#include <gtest/gtest.h>

#include "render/renderer.h"
#include "render/sprite.h"
#include "support/gl_test_context.h"
#include "tasks/sprite_snapshot.h"

namespace {

LS50::TSpritePtr Picture(float x, float y) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(0, LS50::TTexture::Create(620, 400, true, 2));
  sprite->mSpec.matrix.row[2] = LS50::TVec3(x, y, 1);
  return sprite;
}

TEST(SpriteSnapshotGL, TheTextureCoversTheScaledDrawingAndTheSpriteStaysAsItWas) {
  LS50::test::TGLTestContext context(256, 192);
  ASSERT_TRUE(context.IsValid());
  context.InitRenderer();
  {
    const LS50::TSpritePtr far = Picture(300, 200), near = Picture(0, 0);
    far->mSpec.alpha = 0.7f;
    const LS50::TDrawSpec before = far->mSpec;
    const LS50::TTexturePtr small = RenderSpriteToTexture(far, 0.16129033f);
    ASSERT_TRUE(small);
    EXPECT_NEAR(100, int(small->GetWidth()), 1);
    EXPECT_NEAR(65, int(small->GetHeight()), 1);
    EXPECT_EQ(before.matrix.row[2].x, far->mSpec.matrix.row[2].x);
    EXPECT_EQ(before.matrix(0, 0), far->mSpec.matrix(0, 0));
    EXPECT_EQ(0.7f, far->mSpec.alpha);
    const LS50::TTexturePtr same = RenderSpriteToTexture(near, 0.16129033f);
    EXPECT_EQ(small->GetWidth(), same->GetWidth());
    EXPECT_EQ(small->GetHeight(), same->GetHeight());
    // A child widens the drawing.
    LS50::TSpritePtr child = LS50::TSprite::Create(1, LS50::TTexture::Create(100, 100, true, 2));
    child->mSpec.matrix.row[2] = LS50::TVec3(400, 0, 1);
    near->AddChild(child, false);
    EXPECT_GT(RenderSpriteToTexture(near, 1)->GetWidth(), 620u);
    // Nothing to draw: a blank 1 by 1.
    const LS50::TTexturePtr blank = RenderSpriteToTexture(LS50::TSprite::Create(0, LS50::TTexturePtr()), 1);
    ASSERT_TRUE(blank);
    EXPECT_EQ(1u, blank->GetWidth());
  }
  LS50::TRenderer::DestroyInstance();
}

}  // namespace
