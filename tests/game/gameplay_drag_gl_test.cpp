// The sprite drag of a game in progress on a real OpenGL context: a press
// starts a drag only on the picture's own pixels, not on its transparent
// part, and the drag then pushes the picture along its path to the end.
#include <gtest/gtest.h>

#include "gamewindow_bed.h"
#include "gui/sprite_drag.h"
#include "scene/chapter.h"
#include "scene/pic.h"
#include "render/sprite.h"
#include "support/gl_suite.h"
#include "tasks/task_manager.h"

namespace {

// A 100 x 40 picture whose left half is transparent and right half opaque;
// drawn centred on its position.
LS50::TTexturePtr HalfClear() {
  LS50::TTexturePtr texture = LS50::TTexture::Create(100, 40, true, 2);
  uint32_t* pixels = nullptr;
  int pitch = 0;
  if (texture->Lock(&pixels, &pitch, LS50::TTexture::kLockWrite)) {
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 100; ++x) pixels[y * pitch + x] = x < 50 ? 0x00000000u : 0xFF8040C0u;
    texture->Unlock();
  }
  return texture;
}

using GameplayDragGL = LS50::test::TGLSuite<256, 192>;

TEST_F(GameplayDragGL, OnlyThePicturesPixelsStartADragAlongItsPath) {
  TGameBed bed({{"ch/a.xml", "<scene name='a'><pics><pic name='crate' texture='crate.tex' x='100' y='100' usecenter='0' "
                             "layer='1'/></pics></scene>"},
                {"ch/b.xml", "<scene name='b'/>"}},
               ChapterOfTwoScenes());
  TPic* crate = bed.window->GetChapter()->FindPic("crate");
  ASSERT_NE(nullptr, crate);
  LS50::TSpritePtr sprite = crate->GetSprite();
  sprite->SetTexture(HalfClear());
  bed.RunGame("SpriteDrag({name = 'crate', dest = {300, 100}, max_speed = 10000}, false)");
  TSpriteDrag* drag = nullptr;
  for (const auto& entry : bed.window->GetTaskManager()->GetTasks())
    if (entry.second->mTypeName == LS50::str("SpriteDrag")) drag = static_cast<TSpriteDrag*>(entry.second);
  ASSERT_NE(nullptr, drag);
  bed.Run(13);  // the drag's first step
  EXPECT_FALSE(drag->OnMouseDown(LS50::TPoint(70, 100))) << "the transparent half";
  EXPECT_FALSE(drag->OnMouseDown(LS50::TPoint(40, 100))) << "beside the picture";
  ASSERT_TRUE(drag->OnMouseDown(LS50::TPoint(130, 100))) << "the opaque half";
  // The crate follows the part of each movement along its path, never back,
  // and stops at the path's end, which ends the drag.
  const struct {
    int x, y;
    float crateX;
  } moves[] = {{180, 140, 150}, {150, 100, 150}, {230, 60, 230}, {450, 100, 300}};  // along, back, along, past
  for (const auto& m : moves) {
    drag->OnMouseMove(LS50::TPoint(m.x, m.y));
    bed.Run(100);
    EXPECT_NEAR(m.crateX, sprite->mSpec.matrix(2, 0), 0.5f) << m.x;
    EXPECT_FLOAT_EQ(100, sprite->mSpec.matrix(2, 1));
    if (m.crateX == 300) break;
  }
  bool running = false;
  for (const auto& entry : bed.window->GetTaskManager()->GetTasks())
    running = running || entry.second->mTypeName == LS50::str("SpriteDrag");
  EXPECT_FALSE(running);
}

}  // namespace
