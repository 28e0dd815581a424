// A scene on a real OpenGL context: its layers draw back to front, an open
// zoom draws over them once its fade has begun, and sprite zones take clicks
// by the pixels of their pictures, the higher layer first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "message_recorder.h"
#include "core/assets/asset_manager.h"
#include "core/files/file.h"
#include "scene/model_node.h"
#include "scene/click_zone.h"
#include "scene/pic.h"
#include "scene/scene.h"
#include "scene/zoom.h"
#include "platform/gl/renderer_impl.h"
#include "render/image_codec.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "support/gl_suite.h"
#include "gl_frame.h"

namespace {

constexpr int kW = 256, kH = 192;

// A still picture at (x, y) of a solid colour.
TPic* Pic(const char* name, int layer, float x, float y, int w, int h, uint32_t argb) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, gl_frame::Solid(w, h, argb));
  sprite->mSpec.matrix.row[2] = LS50::TVec3(x, y, 1);
  sprite->mSpec.centre = LS50::TVec2(0, 0);
  sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  return new TPic(name, sprite, true);
}

class SceneGL : public LS50::test::TGLSuite<kW, kH> {
 protected:
  LS50::TRenderer* R() { return LS50::TRenderer::GetInstance(); }
  void DrawFrame(TScene& scene) {
    ASSERT_TRUE(R()->BeginDraw());
    R()->FillRect(LS50::TRect(0, 0, kW - 1, kH - 1), LS50::TColor(0, 0, 0, 1), LS50::TTexturePtr());
    {
      LS50::T2dDrawGuard guard;
      scene.Draw();
    }
    R()->EndDraw(false);
  }
  uint32_t Pixel(int x, int y) { return gl_frame::Pixel(x, y); }
  void SaveFrame(const char* name) { gl_frame::Save(name, kW, kH); }
};

TEST_F(SceneGL, LayersZoomsAndPixelZones) {
  LS50::TWindowManager manager;
  TMessageRecorder recorder(&manager);
  TScene scene(nullptr);
  scene.AddPic(Pic("floor", 0, 0, 0, kW, kH, 0xFF2040A0u));
  TPic* low = Pic("chair", 1, 40, 40, 60, 60, 0xFFC02020u);
  TPic* high = Pic("lamp", 5, 70, 70, 60, 60, 0xFF20C020u);
  scene.AddPic(low);
  scene.AddPic(high);
  scene.AddClickZone(new TClickZone(true, "chair", "alpha", low->GetSprite(), 0, 0, 0, 0, false, false));
  scene.AddClickZone(new TClickZone(true, "lamp", "alpha", high->GetSprite(), 0, 0, 0, 0, false, false));
  scene.SortClickZones();
  DrawFrame(scene);
  EXPECT_EQ(0x2040A0u, Pixel(10, 10));
  EXPECT_EQ(0xC02020u, Pixel(50, 50));
  EXPECT_EQ(0x20C020u, Pixel(80, 80));  // the lamp lies over the chair
  // Clicks by pixels: the lamp (higher layer) where both overlap, the chair
  // where only it lies, nothing on the floor.
  EXPECT_TRUE(scene.OnMouseDown(LS50::TPoint(80, 80)));
  EXPECT_TRUE(scene.OnMouseDown(LS50::TPoint(45, 45)));
  EXPECT_FALSE(scene.OnMouseDown(LS50::TPoint(200, 20)));
  std::vector<std::string> clicked;
  for (const TPosted& p : recorder.Take()) clicked.push_back(p.param1.c_str());
  EXPECT_EQ((std::vector<std::string>{"lamp", "chair"}), clicked);

  // A zoom at (100, 40): drawn over the scene once its fade has begun.
  auto* zoom = new TZoom("drawer", "", LS50::TVec2(100, 40));
  TPic* key = Pic("key", 1, 20, 20, 30, 30, 0xFFE0E020u);
  zoom->AddPic(key);
  scene.AddZoom(zoom);
  scene.SetZoomOpen("drawer", true);
  // Opening fetched the textures by key; these pictures have none.
  zoom->GetBackgroundSprite()->SetTexture(gl_frame::Solid(120, 100, 0xFF806040u));
  key->GetSprite()->SetTexture(gl_frame::Solid(30, 30, 0xFFE0E020u));
  DrawFrame(scene);
  EXPECT_EQ(0x20C020u, Pixel(110, 110));  // fade start: nothing drawn yet
  scene.Update(0.6f);
  DrawFrame(scene);
  EXPECT_EQ(0x806040u, Pixel(110, 110));
  EXPECT_EQ(0xE0E020u, Pixel(130, 70));
  EXPECT_EQ(0x2040A0u, Pixel(10, 10));
  SaveFrame("scene_gl_zoom.png");
  // The open zoom takes every click: its picture swallows one away from its
  // zones, a click outside it starts the fade-out and is swallowed too.
  recorder.Take();
  EXPECT_TRUE(scene.OnMouseDown(LS50::TPoint(200, 120)));
  EXPECT_FALSE(zoom->IsFadingOut());
  EXPECT_TRUE(scene.OnMouseDown(LS50::TPoint(45, 45)));
  EXPECT_TRUE(zoom->IsFadingOut());
  EXPECT_TRUE(recorder.Take().empty());  // the chair under the pointer got nothing
}

// A scene model draws with its file's own effects: the lantern's body in
// its gold material and its roof in dark brown, lit by the entry's light,
// not in the plain white of the 2D drawing; the 2D drawing after it is as
// before (the floor's picture beside the model).
TEST_F(SceneGL, SceneModelsDrawWithTheirMaterialsAndLight) {
  LS50::TFile::ClearResourceMap();
  LS50::TFile::SetAssetsFolder(LS50::str(QM_MODEL_FIXTURES));
  LS50::TFile::BuildResourceMap();
  {
    LS50::TAssetManager assets;
    TScene scene(nullptr);
    scene.AddPic(Pic("floor", 0, 0, 0, kW, kH, 0xFF2040A0u));
    auto* lantern = new TSceneModel("lantern", "models/lantern.p3d<Lantern>", LS50::TVec3(128, 120, 0), true);
    ASSERT_TRUE(lantern->GetModel());
    scene.AddModel(lantern);
    DrawFrame(scene);
    SaveFrame("scene_gl_model.png");
    const uint32_t body = Pixel(128, 125);
    const int r = body >> 16 & 0xff, g = body >> 8 & 0xff, b = body & 0xff;
    EXPECT_GT(r, 120) << std::hex << body;
    EXPECT_GT(r, g + 30) << std::hex << body;
    EXPECT_GT(g, b + 40) << std::hex << body;
    EXPECT_FALSE(LS50::TRenderer::GetInstance()->Is3d());
    EXPECT_EQ(0x2040A0u, Pixel(10, 10));
    // A file whose visual scene has another name than the one a scene
    // model takes: one line names the file and what it holds.
    testing::internal::CaptureStderr();
    TSceneModel crate("crate", "models/crate.dae", LS50::TVec3(0, 0, 0), true);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(crate.GetModel());
    EXPECT_EQ(1, std::count(log.begin(), log.end(), '\n')) << log;
    EXPECT_NE(std::string::npos,
              log.find("Model3d: 'crate' finds no model \"models/crate.dae<VisualSceneNode>\" (it holds \"Crate\"); "
                       "it draws nothing"))
        << log;
  }
  LS50::TFile::ClearResourceMap();
  LS50::TFile::SetAssetsFolder(LS50::str("assets"));
}

}  // namespace
