// Models drawn on a real context: a mesh placed by its instance's transform,
// and the generated cube with back faces culled by the 2D effect.
#include <gtest/gtest.h>

#include "core/assets/asset_manager.h"
#include "core/files/file.h"
#include "model3d/model_instance.h"
#include "model3d/effect.h"
#include "render/renderer_gl_fixture.h"
#include "render/texture.h"

namespace LS50 {
namespace {

// Row-vector convention of the renderer: scale, then move by (x, y, 0.5).
TMat4 Place(float scale, float x, float y) {
  return TMat4(scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, 0.01f, 0, x, y, 0.5f, 1);
}

class ModelsGL : public RendererGL {
 protected:
  void Draw(TModelInstance& instance, int cullMode) {
    BeginFrame(TColor(0, 0, 0, 1));
    {
      T2dDrawGuard guard;
      ASSERT_TRUE(guard.IsActive());
      R()->GetDefault2dEffect()->SetCullMode(cullMode);
      instance.Draw();
    }
    R()->EndDraw(false);
  }
};

TEST_F(ModelsGL, MeshDrawsWhereItsInstanceIsPlaced) {
  TLitVert* v = new TLitVert[4];
  const float xs[4] = {-1, 1, 1, -1}, ys[4] = {-1, -1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    v[i].position = TVec3(xs[i], ys[i], 0);
    v[i].color = TColor32(255, 0, 0, 255);
  }
  TMeshPtr square(new TMeshImpl("square", v, 4, {0, 1, 2, 0, 2, 3}, 4));
  TQmLinkList<TModel::TModelMeshData> entries;
  entries.PushBack(TModel::TModelMeshData(square));
  TModelPtr model(new TModelImpl("Square", entries, TMat4()));
  model->SetLoadState(TAsset::kLoaded);
  TModelInstancePtr instance = TModelInstance::CreateForModel(model);
  instance->GetTransform() = Place(10, 20, 30);
  Draw(*instance, 1);
  EXPECT_EQ(RedBox(), TRect(10, 20, 30, 40));
  EXPECT_TRUE(R()->GetWorldMatrix() == TMat4());  // put back after the draw
}

TEST_F(ModelsGL, GeneratedCubeShowsOneFaceWithBackFacesCulled) {
  TFile::ClearResourceMap();
  TFile::SetAssetsFolder(str(QM_MODEL_FIXTURES));
  TFile::BuildResourceMap();
  {
    TAssetManager manager;
    TModelInstancePtr cube = TModelInstance::Create("models/cube.p3d<Cube>", true);
    ASSERT_EQ(cube->GetMeshDataList().Size(), 1);
    cube->GetTransform() = Place(12, 32, 32);
    // Without culling the faces overlap in file order: the back face (green)
    // is drawn over the front one.
    Draw(*cube, 1);
    EXPECT_EQ(TColor32(Pixel(32, 32)).value & 0xffffffu, 0x40c040u);
    Draw(*cube, 3);
    EXPECT_EQ(TColor32(Pixel(32, 32)).value & 0xffffffu, 0xe04040u);
    EXPECT_EQ(RedBox(), TRect(20, 20, 44, 44));
  }
  TFile::ClearResourceMap();
  TFile::SetAssetsFolder(str("assets"));
}

// The Collada crate: its shaded faces drawn where its instance stands, its
// material's picture the crate picture of the texture folder beside it.
TEST_F(ModelsGL, ColladaCrateDrawsWithItsPicture) {
  TFile::ClearResourceMap();
  TFile::SetAssetsFolder(str(QM_MODEL_FIXTURES));
  TFile::BuildResourceMap();
  {
    TAssetManager manager;
    TModelInstancePtr crate = TModelInstance::Create("models/crate.dae<Crate>", true);
    ASSERT_EQ(crate->GetMeshDataList().Size(), 1);
    const boost::shared_ptr<TEffect> effect = crate->GetMeshDataList().Begin()->effect;
    ASSERT_TRUE(effect && effect->GetTexture());
    EXPECT_STREQ(effect->GetTexture()->GetName().c_str(), "models/textures/crate.png");
    crate->GetTransform() = Place(12, 32, 32);
    Draw(*crate, 3);
    // Front face: full shade; the top face (lighter) is tipped away.
    EXPECT_EQ(TColor32(Pixel(32, 32)).value & 0xffffffu, 0xffffffu);
    EXPECT_EQ(TColor32(Pixel(5, 5)).value & 0xffffffu, 0u);
  }
  TFile::ClearResourceMap();
  TFile::SetAssetsFolder(str("assets"));
}

}  // namespace
}  // namespace LS50
